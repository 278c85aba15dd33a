#pragma once

#include "modules/raw/raw_contract.h"
#include "platform/graphics/geometry.h"
#include "platform/streams/stream.h"

namespace velk {

// Takes as much of the length as the file has.
RawPreviewKind CopyJpegPreview(TStream& file, int64_t offset, uint64_t length, TStream& output);

// Rows of 8-bit gray or red, green and blue samples.
RawPreviewKind WriteBitmapPreview(TSize size, int channels, ByteView samples, TStream& output);

}  // namespace velk
