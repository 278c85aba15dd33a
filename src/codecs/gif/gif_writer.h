#pragma once

#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

// Writes one frame of BitsPerSample bits, taken as 1 to 8. An alpha plane costs one colour and sets GifTransparent; a
// black and white picture that has one takes 2 bits. Sets the abort flag on a failed write, and for a picture that is
// empty or does not fit the format's 16-bit fields.
void WriteGIFStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress);

}  // namespace velk
