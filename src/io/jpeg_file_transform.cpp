/*
 * Transforms a JPEG file by rewriting it through a callback that returns false on failure. With
 * UpdateExif it first reads the parameters, combines the stored orientation with the request and
 * rewinds the source. What is left to do then decides between the lossless transform and a plain
 * copy marked as upright.
 */
#include "io/jpeg_file_transform.h"

#include "codecs/jpeg/jpeg_upright_copy.h"
#include "io/file_rewrite.h"
#include "io/image_io.h"

namespace velk {
namespace {

using enum JpegTransformCode;

// What has to be done to the stored picture, when it is shown turned.
constexpr struct {
    // Rotate90 on a picture shown turned clockwise becomes Rotate180, since the stored pixels lack
    // both quarter turns. On one shown turned counterclockwise the two cancel out to None.
    JpegTransformCode Requested, AfterHalfTurn, AfterClockwise, AfterCounterClockwise;
} kCompositions[] = {
    {MirrorLeftRight, MirrorTopBottom, Transpose, Transverse},
    {MirrorTopBottom, MirrorLeftRight, Transverse, Transpose},
    {Rotate90, Rotate270, Rotate180, None},
    {Rotate180, None, Rotate270, Rotate90},
    {Rotate270, Rotate90, None, Rotate180},
};

JpegTransformCode Composed(JpegTransformCode requested, int orientation) {
    for (const auto& row : kCompositions) {
        if (row.Requested != requested) continue;
        if (orientation == 3) return row.AfterHalfTurn;
        if (orientation == 6) return row.AfterClockwise;
        if (orientation == 8) return row.AfterCounterClockwise;
    }
    // Orientation 1 passes all three tests by, so the request comes back unchanged.
    return requested;
}

bool JpegTransformFiles(TStream& source, TStream& destination, const JpegTransformOptions& options) {
    SilentProgress progress;
    JpegLosslessTransformStream(source, destination, progress, options);
    return !progress.Aborted();
}

bool JpegTransformWithExif(TStream& source, TStream& destination, JpegTransformOptions options) {
    if (!options.UpdateExif) return JpegTransformFiles(source, destination, options);
    TImageIO header;
    header.Params.SkipExifThumbnail = true;
    header.ParamsFromStreamFormat(source, FileFormat::Jpeg);
    if (header.Aborting) return false;
    // Reading the parameters moved the position, and the transform or copy needs the picture from
    // its start.
    source.SetPosition(0);

    options.UpdateExif = header.Params.ExifHasData;
    options.Transform = Composed(options.Transform, TrustedOrientation(header.Params));
    // Grayscale changes the picture even when no turn is left, so it rules out the plain copy.
    if (!options.UpdateExif || options.Transform != None || options.Grayscale)
        return JpegTransformFiles(source, destination, options);
    CopyJpegAsUpright(source, destination);
    return true;
}

}  // namespace

bool JpegLosslessTransformFile(WideView fileName, JpegTransformOptions options) {
    return RewriteFile(
        fileName, [&](TStream& source, TStream& result) { return JpegTransformWithExif(source, result, options); });
}

}  // namespace velk
