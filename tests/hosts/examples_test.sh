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

expect 1 'velkimg: cannot load missing.jpg' velkimg info missing.jpg
expect 1 'velkimg: cannot rotate small.png' velkimg rotate small.png 90

# Usage errors end with 2, in the words of the command-line parser.
expect 2 'A subcommand is required*' velkimg resize photo.jpg
expect 2 'The following argument was not expected: --bogus*' velkimg info photo.jpg --bogus
expect 2 'how: 45 is not one of *' velkimg rotate photo.jpg 45
expect 0 '*Usage: velkimg info*' velkimg info --help
