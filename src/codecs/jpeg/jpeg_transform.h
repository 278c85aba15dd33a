#pragma once

#include "core/params/progress.h"
#include "platform/graphics/geometry.h"

namespace velk {

// The turns are clockwise. A partial block at an edge that would move is dropped.
enum class JpegTransformCode : int32_t {
    None,
    Crop,
    MirrorLeftRight,
    MirrorTopBottom,
    Transpose,
    Transverse,
    Rotate90,
    Rotate180,
    Rotate270
};

constexpr bool SwapsSides(JpegTransformCode code) {
    using enum JpegTransformCode;
    return code == Transpose || code == Transverse || code == Rotate90 || code == Rotate270;
}

enum class MarkerCopy : uint8_t { None, Comments, All };

struct JpegTransformOptions {
    JpegTransformCode Transform = JpegTransformCode::None;
    bool Grayscale = false;
    MarkerCopy CopyMarkers = MarkerCopy::All;
    // Right and Bottom are inclusive here. The result covers it with whole blocks.
    TRect CropRect;
    // Make the EXIF block say that the result is upright, and show it in its thumbnail.
    bool UpdateExif = false;
};

// Rearranges the coefficients without decoding them. Any failure sets the abort flag, and so does damaged picture
// data: what the library would fill in for it must not become the picture for good.
void JpegLosslessTransformStream(TStream& source, TStream& destination, const TProgressRecord& progress,
                                 const JpegTransformOptions& options);

}  // namespace velk
