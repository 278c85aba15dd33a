/*
 * Copies a JPEG file and rewrites its first EXIF block to match the stored pixels. A reduced
 * decode supplies both the picture for a new thumbnail and the raw EXIF block, which is edited in
 * memory and put in place of the old one during the copy. The source is read twice from the same
 * position, so the first read has to restore it.
 */
#include "codecs/jpeg/jpeg_upright_copy.h"

#include "codecs/jpeg/jpeg_copy.h"
#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/tiff/exif_editor.h"
#include "core/pixels/resample.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// Readers refuse a thumbnail that is much taller.
constexpr TSize kThumbnailBox{160, 400};
// The later ones are for a block with little room.
constexpr int kThumbnailQualities[] = {80, 50, 20};

Bytes EncodeThumbnail(const TImageContainer& thumbnail, int quality) {
    TImageParams params;
    params.JpegQuality = quality;
    TMemoryStream file;
    SilentProgress progress;
    WriteJpegStream(file, thumbnail, params, progress);
    return file.Release();
}

// Gives the file's own EXIF block, or none when it has none.
std::optional<Bytes> ReadThumbnailAndBlock(TStream& source, TImageContainer& thumbnail) {
    const auto restore = KeepPosition(source);
    TImageContainer picture;
    TImageParams params;
    params.JpegScale = TScaleCode::Automatic;
    params.Width = kThumbnailBox.Width;
    params.Height = kThumbnailBox.Height;
    SilentProgress progress;
    // The marker list is filled even without ParseMetadata, and leaving that off also keeps the
    // pixels as stored, not turned by the old orientation.
    ReadJpegStream(source, picture, params, progress, {.ParseMetadata = false, .ReadICC = false});
    Require(!progress.Aborted(), "the picture does not load");

    // A decoded 500 by 375 gives 60000 against 200000, so the width becomes 160. 100 by 300 gives
    // 48000 against 40000, so the height becomes 400.
    const bool isTall = int64_t{params.Height} * kThumbnailBox.Width > int64_t{params.Width} * kThumbnailBox.Height;
    ResampleToSize(picture, thumbnail, isTall ? -1 : kThumbnailBox.Width, isTall ? kThumbnailBox.Height : -1);
    const std::optional<size_t> index = params.JpegMarkerList.IndexOfType(kMarkerApp1, IsExifBlock);
    return index ? std::optional(ToBytes(params.JpegMarkerList.GetData(*index))) : std::nullopt;
}

}  // namespace

void CopyJpegAsUpright(TStream& source, TStream& destination, const PictureSizes& sizes) {
    TImageContainer thumbnail;
    const std::optional<Bytes> block = ReadThumbnailAndBlock(source, thumbnail);
    if (!block) return destination.WriteBuffer(source.ReadToEnd());

    ExifEditor exif(*block);
    exif.MarkUpright();
    exif.FollowPicture(sizes);
    const auto fits = [&](int quality) {
        return exif.SetThumbnail(EncodeThumbnail(thumbnail, quality), thumbnail.GetSize());
    };
    // Stops at the first quality that SetThumbnail accepts. If 80, 50 and 20 are all refused, the
    // link goes, so that no outdated thumbnail is shown.
    if (std::ranges::none_of(kThumbnailQualities, fits)) exif.UnlinkThumbnail();
    SilentProgress progress;
    Require(JpegReplaceExifCopy(source, destination, exif.Block(), ExifBlocks::First, progress), "the copy failed");
}

}  // namespace velk
