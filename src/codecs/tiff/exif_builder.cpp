#include "codecs/tiff/exif_builder.h"

#include "codecs/tiff/tiff_writer.h"
#include "platform/base/byte_writer.h"
#include "platform/base/numbers.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr std::string_view kExifSignature("Exif\0\0", 6);
constexpr int kExifDefaultDpi = 72;

// Per inch, as every page that the writer makes. EXIF wants it positive: the picture's where TIFFWriteEXIF gives the
// picture's page one, and EXIF's default where it gives none or 0.
int ThumbnailDpi(double pictureResolution) {
    const int dpi = Trunc(pictureResolution);
    return dpi > 0 ? dpi : kExifDefaultDpi;
}

std::optional<Bytes> BlockThatFits(TImageParams& tags, const TImageContainer* thumbnail) {
    TMemoryStream structure;
    SilentProgress progress;
    WriteTIFFStream(structure, TiffWriteMode::NewFile, nullptr, tags, progress);
    if (thumbnail != nullptr && !thumbnail->IsEmpty()) {
        TImageParams secondPage;
        secondPage.SetImageIndex(1);
        secondPage.TiffCompression = TTiffCompression::OldJpeg;
        secondPage.DpiX = ThumbnailDpi(tags.ExifXResolution);
        secondPage.DpiY = ThumbnailDpi(tags.ExifYResolution);
        structure.SetPosition(0);
        WriteTIFFStream(structure, TiffWriteMode::Insert, thumbnail, secondPage, progress);
    }
    Bytes block = ByteWriter().Text(kExifSignature).Append(structure.Memory()).Finish();
    if (progress.Aborted() || block.size() > kMaxSegmentPayload) return std::nullopt;
    return block;
}

}  // namespace

std::optional<Bytes> BuildExifBlock(const TImageParams& params) {
    // A copy of all that a page without pixels is made from, so that the caller keeps its maker note.
    TImageParams tags;
    static_cast<ExifFields&>(tags) = params;
    static_cast<TiffFields&>(tags) = params;
    tags.ExifHasData = params.ExifHasData;
    tags.DpiX = params.DpiX;
    tags.DpiY = params.DpiY;

    if (auto block = BlockThatFits(tags, params.ExifThumbnail.get())) return block;
    tags.ExifMakerNote = {};
    if (auto block = BlockThatFits(tags, params.ExifThumbnail.get())) return block;
    return BlockThatFits(tags, nullptr);
}

}  // namespace velk
