/*
 * Reads the TIFF structure in an Exif payload by running the ordinary TIFF reader over it twice.
 * The first pass fills a scratch record, whose EXIF fields go to the caller's; the second, skipped
 * on request, decodes page 1 into the thumbnail, which is then turned upright.
 */
#include "codecs/tiff/exif_parser.h"

#include "codecs/tiff/tiff_reader.h"
#include "core/pixels/turns.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// "Exif" and two zero bytes.
constexpr size_t kSignatureSize = 6;
constexpr int kThumbnailPage = 1;

// A failure is of no interest: the first page has no size, and many blocks have no second one.
void ReadPage(ByteView structure, TImageContainer& picture, TImageParams& params, const TiffReadOptions& options) {
    TMemoryViewStream stream(structure);
    SilentProgress progress;
    std::unique_ptr<TAlphaMask> noMask;
    ReadTIFFStream(stream, picture, params, progress, noMask, options);
}

}  // namespace

bool ParseExifBlock(ByteView payload, TImageParams& params) {
    if (!IsExifBlock(payload)) return false;
    const ByteView structure = payload.subspan(std::min(kSignatureSize, payload.size()));
    if (!params.ExifThumbnail) params.ExifThumbnail = std::make_unique<TImageContainer>();
    TImageContainer& thumbnail = *params.ExifThumbnail;
    // A thumbnail from an earlier call must not survive, even if the passes below give none.
    thumbnail.FreeStorage();

    // The reader gets a record of its own, so the structure's size and pixel facts don't replace
    // those of the real picture.
    TImageParams scratch(params.OwnerIO);
    ReadPage(structure, thumbnail, scratch, {.Preview = true, .IgnoreAlpha = true});
    CopyExifParams(scratch, params);
    params.ExifHasData = true;
    if (params.SkipExifThumbnail) return true;

    scratch.SetImageIndex(kThumbnailPage);
    ReadPage(structure, thumbnail, scratch, {.IgnoreAlpha = true, .ThumbnailMode = true});
    ApplyExifOrientation(thumbnail, params.TiffOrientation);
    return true;
}

void CopyExifParams(const TImageParams& source, TImageParams& target) {
    // Assigns just the ExifFields base, so the rest of the target keeps its values.
    static_cast<ExifFields&>(target) = source;
    target.ExifImageDescription = source.TiffImageDescription;
    target.SetEXIFOrientation(source.ExifOrientation);
    target.SetEXIFXResolution(source.ExifXResolution);
    target.SetEXIFYResolution(source.ExifYResolution);
}

}  // namespace velk
