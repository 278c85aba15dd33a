#pragma once

#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

// Writes 1, 4, 8 or 24 bits a pixel, or 32 for a picture with an alpha plane, which is stored only with `saveAlpha`.
void WriteBMPStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                    bool saveAlpha);

}  // namespace velk
