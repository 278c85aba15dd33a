/*
 * Turns, mirrors or crops a JPEG picture by moving its coefficients from one library object to
 * another, and carries the markers over. JpegLosslessTransformStream finds the start and runs
 * Transform, either straight into the destination or, when the EXIF block must be brought up to
 * date, into memory first. That second pass needs the finished picture, because it makes a new
 * thumbnail from it.
 */
#include "codecs/jpeg/jpeg_transform.h"

#include "codecs/jpeg/coefficient_mover.h"
#include "codecs/jpeg/jpeg_metadata.h"
#include "codecs/jpeg/jpeg_upright_copy.h"
#include "codecs/reading.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// Leaving these out keeps the result from holding two JFIF or Adobe headers. The flags are the
// compressor's, so its colours must be settled before the markers are copied.
bool IsWrittenByEncoder(const jpeg_marker_struct& marker, const JpegCompressor& result) {
    const ByteView payload(marker.data, marker.data_length);
    return (marker.marker == kMarkerApp0 && result.write_JFIF_header != FALSE && IsJfifHeader(payload)) ||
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

// Gives the picture's size before and after.
PictureSizes Transform(TStream& source, TStream& destination, const TProgressRecord& progress,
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
    // The library takes markers only once compression has started and before it is finished, so
    // this call sits between the two.
    CopyMarkers(original, result, options.CopyMarkers);
    jpeg_finish_compress(&result);
    const PictureSizes sizes{
        .Before = {static_cast<int>(original.image_width), static_cast<int>(original.image_height)},
        .After = {static_cast<int>(result.image_width), static_cast<int>(result.image_height)},
        .Turned = SwapsSides(options.Transform)};
    if (options.CopyMarkers != MarkerCopy::All) return sizes;

    // Phones and cameras keep previews, depth maps and film clips after the end of the picture.
    source.Seek(-static_cast<int64_t>(original.Source.bytes_in_buffer), SeekOrigin::Current);
    // The library reads ahead in blocks, so the seek above first gives back what it has not used:
    // with 1000 bytes left in its buffer, the source stands 1000 bytes too far.
    destination.WriteBuffer(source.ReadToEnd());
    return sizes;
}

}  // namespace

void JpegLosslessTransformStream(TStream& source, TStream& destination, const TProgressRecord& progress,
                                 const JpegTransformOptions& options) {
    AbortOnFailedWrite(progress, [&] {
        const std::optional<int64_t> start = JpegFindSOI(source);
        Require(start.has_value(), "not a JPEG picture");
        source.SetPosition(*start);
        if (!options.UpdateExif) {
            Transform(source, destination, progress, options);
            return;
        }

        TMemoryStream transformed;
        const PictureSizes sizes = Transform(source, transformed, progress, options);
        transformed.SetPosition(0);
        // If CopyMarkers was not All, the EXIF block is gone by now, and this copies the bytes
        // unchanged.
        CopyJpegAsUpright(transformed, destination, sizes);
    });
}

}  // namespace velk
