#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/streams/stream.h"

namespace velk::imaging {

// The functions get the stream at its beginning, and throw when the file is broken.
struct Format {
    // From the file's first kFormatHeadSize bytes, or all of a shorter one.
    bool (*Matches)(ByteView head);
    int (*CountFrames)(TStream& stream);
    // Null where the library has a decoder of its own.
    TBitmap (*LoadFrame)(TStream& stream, int index);
};

inline constexpr size_t kFormatHeadSize = 128;

// Rewinds the stream. Throws EBadData for content of no known format.
const Format& FormatOf(TStream& stream);

}  // namespace velk::imaging
