#pragma once

#include "codecs/reading.h"

// PBM, PGM and PPM: P1 to P3 as text, P4 to P6 as bytes.
namespace velk {

// The position stays.
bool IsPXMStream(TStream& stream);

void ReadPXMStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   ReadOptions options = {});

// Writes P4, P5 or P6, as the record's bits and samples and the container's format ask.
void WritePXMStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress);

}  // namespace velk
