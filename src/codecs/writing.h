#pragma once

#include "core/image/image_container.h"
#include "platform/base/byte_writer.h"

// What all writers share.
namespace velk {

// Throws EBadData for a picture that is empty, or too large for a format's size fields.
inline void RequireWritableSize(const TImageContainer& bitmap, int longestSide) {
    Require(!bitmap.IsEmpty(), "no picture to write");
    Require(std::max(bitmap.GetWidth(), bitmap.GetHeight()) <= longestSide, "picture too large for its format");
}

// Red, green and blue bytes for each colour.
inline void AppendRgbColors(ByteWriter& out, std::span<const Bgr> colors) {
    for (const Bgr color : colors) out.U8(color.R).U8(color.G).U8(color.B);
}

}  // namespace velk
