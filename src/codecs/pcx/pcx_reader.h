#pragma once

#include "codecs/reading.h"

namespace velk {

// Reads the picture that takes `dataSize` bytes from the stream's position.
void ReadPcxStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, uint64_t dataSize,
                   TProgressRecord& progress, ReadOptions options = {});

}  // namespace velk
