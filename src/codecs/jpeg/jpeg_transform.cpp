#include "codecs/jpeg/jpeg_transform.h"

#include "codecs/jpeg/coefficient_mover.h"
#include "codecs/jpeg/jpeg_copy.h"
#include "codecs/jpeg/jpeg_metadata.h"
#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/reading.h"
#include "codecs/tiff/exif_editor.h"
#include "core/pixels/resample.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// Readers refuse a thumbnail that is much taller.
constexpr TSize kThumbnailBox{160, 400};
// The later ones are for a block with little room.
constexpr int kThumbnailQualities[] = {80, 50, 20};

bool IsWrittenByEncoder(const jpeg_marker_struct& marker, const JpegCompressor& result) {
    const ByteView payload(marker.data, marker.data_length);
    return (marker.marker == kMarkerApp0 && result.write_JFIF_header != FALSE && BeforeNul(payload) == "JFIF") ||
           (marker.marker == kMarkerApp14 && result.write_Adobe_marker != FALSE && StartsWith(payload, "Adobe"));
}

void CopyMarkers(const JpegDecompressor& source, JpegCompressor& result, MarkerCopy wanted) {
    for (jpeg_saved_marker_ptr marker = source.marker_list; marker != nullptr; marker = marker->next) {
        const bool isWanted =
            wanted == MarkerCopy::All || (wanted == MarkerCopy::Comments && marker->marker == kMarkerComment);
        if (isWanted && !IsWrittenByEncoder(*marker, result))
            jpeg_write_marker(&result, marker->marker, marker->data, marker->data_length);
    }
}

void Transform(TStream& source, TStream& destination, const TProgressRecord& progress,
               const JpegTransformOptions& options) {
    JpegDecompressor original(progress.AbortFlag);
    JpegCompressor result(progress.AbortFlag);
    JpegStreamSource(original, source);
    JpegStreamDest(result, destination);
    original.SaveAllMarkers();
    jpeg_read_header(&original, TRUE);
    RequireSaneSize(original.image_width, original.image_height);

    CoefficientMover mover(original, options);
    mover.MoveTo(result);
    CopyMarkers(original, result, options.CopyMarkers);
    jpeg_finish_compress(&result);
    if (options.CopyMarkers != MarkerCopy::All) return;

    // Phones and cameras keep previews, depth maps and film clips after the end of the picture.
    source.Seek(-static_cast<int64_t>(original.Source.bytes_in_buffer), SeekOrigin::Current);
    destination.WriteBuffer(source.ReadToEnd());
}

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
    ReadJpegStream(source, picture, params, progress, {.ParseMetadata = false, .ReadICC = false});
    Require(!progress.Aborted(), "the picture does not load");

    const bool isTall = int64_t{params.Height} * kThumbnailBox.Width > int64_t{params.Width} * kThumbnailBox.Height;
    ResampleToSize(picture, thumbnail, isTall ? -1 : kThumbnailBox.Width, isTall ? kThumbnailBox.Height : -1);
    const std::optional<size_t> index = params.JpegMarkerList.IndexOfType(kMarkerApp1, IsExifBlock);
    return index ? std::optional(ToBytes(params.JpegMarkerList.GetData(*index))) : std::nullopt;
}

}  // namespace

void CopyJpegAsUpright(TStream& source, TStream& destination) {
    TImageContainer thumbnail;
    const std::optional<Bytes> block = ReadThumbnailAndBlock(source, thumbnail);
    if (!block) return destination.WriteBuffer(source.ReadToEnd());

    ExifEditor exif(*block);
    exif.MarkUpright();
    const auto fits = [&](int quality) { return exif.SetThumbnail(EncodeThumbnail(thumbnail, quality)); };
    if (std::ranges::none_of(kThumbnailQualities, fits)) exif.UnlinkThumbnail();
    SilentProgress progress;
    Require(JpegReplaceExifCopy(source, destination, exif.Block(), ExifBlocks::First, progress), "the copy failed");
}

void JpegLosslessTransformStream(TStream& source, TStream& destination, const TProgressRecord& progress,
                                 const JpegTransformOptions& options) {
    AbortOnFailedWrite(progress, [&] {
        const std::optional<int64_t> start = JpegFindSOI(source);
        Require(start.has_value(), "not a JPEG picture");
        source.SetPosition(*start);
        if (!options.UpdateExif) return Transform(source, destination, progress, options);

        TMemoryStream transformed;
        Transform(source, transformed, progress, options);
        transformed.SetPosition(0);
        CopyJpegAsUpright(transformed, destination);
    });
}

}  // namespace velk
