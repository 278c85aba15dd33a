#!/usr/bin/env bash
# Runs the example hosts, which lie in the given folder, as a user would.
source "$(dirname "$0")/common.sh"
PATH=$1:$PATH
make_samples

expect 0 '*cards/contact-sheet.png' contact_sheet cards
expect 0 'size: 940 x 572*' velkimg info cards/contact-sheet.png

expect 0 $'size: 320 x 160\npages: 1\nformat id: 3 (JPEG)' velkimg info photo.jpg
expect 0 'size: 96 x 64*Test One*' velkimg info shot.dng

expect 0 '' velkimg thumb photo.jpg small.png --width 80 --height 80
expect 0 'size: 80 x 40*format id: 0 (not recognised by its content)' velkimg info small.png

expect 0 '' velkimg convert photo.jpg photo.gif --bits 8
expect 0 'size: 320 x 160*format id: 2 (GIF)' velkimg info photo.gif

expect 0 '' velkimg rotate photo.jpg 90
expect 0 'size: 160 x 320*' velkimg info photo.jpg

# A file that cannot be used says why: in the system's words where it has them, else in ours.
mkdir folder folder.png
echo 'plain words' >notes.txt
for case in 'missing.jpg|No such file or directory' 'folder|Is a directory' \
    'notes.txt|not a picture that velkimg can read'; do
    name=${case%%|*} why=${case#*|}
    expect 1 "velkimg: cannot load $name: $why" velkimg info "$name"
    for command in thumb convert; do
        expect 1 "velkimg: cannot load $name: $why" velkimg $command "$name" out.png
    done
done
expect 1 'velkimg: cannot load icon.ico: it has no page 1, only 0' velkimg convert icon.ico out.png --page 1
expect 1 'velkimg: cannot save nowhere/out.png: No such file or directory' velkimg convert photo.jpg nowhere/out.png
expect 1 'velkimg: cannot save folder.png: Is a directory' velkimg thumb photo.jpg folder.png
expect 1 'velkimg: cannot save out.xyz' velkimg convert photo.jpg out.xyz
expect 1 'velkimg: cannot rotate missing.jpg: No such file or directory' velkimg rotate missing.jpg 90
expect 1 'velkimg: cannot rotate folder: Is a directory' velkimg rotate folder 90
expect 1 'velkimg: cannot rotate small.png: not a JPEG file that velkimg can turn without loss' velkimg rotate small.png 90

# Root may read and write anything, so it asks as a user who owns nothing here; anybody else is refused as the owner.
as_stranger() {
    if ((EUID == 0)); then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}
chmod 755 .
cp photo.jpg secret.jpg
chmod 000 secret.jpg
mkdir shut
cp photo.jpg shut/photo.jpg
chmod 555 shut
if as_stranger velkimg --version >/dev/null; then
    expect 1 'velkimg: cannot load secret.jpg: Permission denied' as_stranger velkimg info secret.jpg
    expect 1 'velkimg: cannot rotate secret.jpg: Permission denied' as_stranger velkimg rotate secret.jpg 90
    expect 1 'velkimg: cannot save shut/out.png: Permission denied' as_stranger velkimg convert photo.jpg shut/out.png
    expect 1 'velkimg: cannot rotate shut/photo.jpg: Permission denied' as_stranger velkimg rotate shut/photo.jpg 90
    expect 1 'velkimg: cannot read EXIF data from secret.jpg: Permission denied' \
        as_stranger velkimg convert photo.jpg new.jpg --exif-from secret.jpg
else
    echo 'skipped the files that another user may not read: that user cannot run this build' >&2
fi

# Asked for a source of EXIF data that it cannot read, it writes nothing, and leaves an old file as it was.
cp photo.jpg kept.jpg
for case in 'missing.jpg|No such file or directory' 'folder|Is a directory'; do
    name=${case%%|*} why=${case#*|}
    for output in new.jpg kept.jpg; do
        expect 1 "velkimg: cannot read EXIF data from $name: $why" velkimg convert shot.dng "$output" --exif-from "$name"
    done
done
if [[ -e new.jpg ]] || ! cmp -s photo.jpg kept.jpg; then
    echo 'a source that it cannot read changed the output' >&2
    exit 1
fi
# A source that it can read gives what metadata it has, which may be none.
expect 0 '' velkimg convert photo.jpg new.jpg --exif-from shot.dng
expect 0 '*Test One*' velkimg info new.jpg
expect 0 '' velkimg convert shot.dng new.jpg --exif-from photo.jpg
expect 0 $'size: 48 x 32\npages: 1\nformat id: 3 (JPEG)' velkimg info new.jpg

# Usage errors end with 2, in the words of the command-line parser.
expect 2 'A subcommand is required*' velkimg resize photo.jpg
expect 2 'The following argument was not expected: --bogus*' velkimg info photo.jpg --bogus
expect 2 'how: 45 is not one of *' velkimg rotate photo.jpg 45

# So is a number that the library would refuse, misread or ignore, and the error names the option.
for usage in \
    '--width: 0 is not a number of 1 or more|thumb photo.jpg box.png -W 0' \
    '--height: -5 is not a number of 1 or more|thumb photo.jpg box.png -H -5' \
    '--width: 9999999999 is not a number of 1 or more|thumb photo.jpg box.png -W 9999999999' \
    '--quality: 500 is not a number from 1 to 100|convert photo.jpg copy.jpg -q 500' \
    '--quality: 0 is not a number from 1 to 100|thumb photo.jpg box.JPEG -q 0' \
    '--quality: 10 is not a number from 1 to 9|convert photo.jpg copy.png -q 10' \
    '--quality: 7 is not a number from -1 to 6|convert photo.jpg copy.tif -q 7' \
    '--quality: copy.bmp is not a JPEG, PNG or TIFF file|convert photo.jpg copy.bmp -q 50' \
    '--page: -1 is not a number of 0 or more|convert photo.jpg copy.bmp -p -1' \
    '--dpi: 0 is not a number from 1 to 65535|convert photo.jpg copy.pcx --dpi 0' \
    '--dpi: 65536 is not a number from 1 to 65535|convert photo.jpg copy.pcx --dpi 65536'; do
    # shellcheck disable=SC2086 # the command is split into its words on purpose
    expect 2 "${usage%%|*}*" velkimg ${usage#*|}
done
[[ -z $(find . -name 'box.*' -o -name 'copy.*') ]] || { echo 'a usage error wrote its output' >&2; exit 1; }
expect 0 '' velkimg thumb photo.jpg box.png -W 1 -H 1 -q 9
expect 0 '' velkimg convert photo.jpg copy.tif -q -1 --dpi 65535
expect 0 '*format id: 1 (TIFF)' velkimg info copy.tif
expect 0 '*Usage: velkimg info*' velkimg info --help
