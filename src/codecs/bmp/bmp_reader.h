#pragma once

#include "codecs/reading.h"

namespace velk {

// Beside the options of every reader: where the bitmap lies in its stream.
struct BmpReadOptions {
    // The bytes of the file from its start; 0 leaves that to its header.
    uint64_t DataSize = 0;
    // The data starts with the info header.
    bool NoFileHeader = false;
};

// The mask is made for a 32-bit picture whose fourth bytes are neither all 0 nor all 255.
void ReadBMPStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options = {}, BmpReadOptions bmp = {});

}  // namespace velk
