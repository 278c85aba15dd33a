#pragma once

#include "codecs/reading.h"

namespace velk {

// Fills a container that already has its size and format with headerless pixels, laid out as the record says.
// Data that ends early leaves the rest as it was.
void ReadRawPixelStream(TStream& stream, TImageContainer& bitmap, const TImageParams& params,
                        TProgressRecord& progress);

}  // namespace velk
