#pragma once

#include "core/params/image_params.h"
#include "core/params/progress.h"
#include "platform/base/byte_writer.h"

namespace velk {

// Writes 1, 4, 8 or 24 bits a pixel at the stream's position.
void WritePcxStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress);

// Appends a line run-length coded, with the zero that makes an odd length even.
void PcxEncodeRow(ByteWriter& out, ByteView line);

}  // namespace velk
