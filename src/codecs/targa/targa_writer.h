#pragma once

#include "core/image/alpha_mask.h"
#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

// Writes 1, 4, 8 or 24 bits a pixel, or 32 with an 8-bit mask that is not full. The mask may be null.
// Only 8 and 24 bits are compressed; any other depth clears the record's TgaCompressed.
void WriteTGAStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                    const TAlphaMask* mask);

}  // namespace velk
