#pragma once

#include "codecs/reading.h"

namespace velk {

// Targa has no signature, so this asks whether the header makes sense. The position stays.
bool IsTGAStream(TStream& stream);

// The mask is made for a picture with alpha, unless every alpha is 0.
void ReadTGAStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options = {});

}  // namespace velk
