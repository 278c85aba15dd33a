#pragma once

#include "platform/graphics/bitmap.h"

// A bitmap in its own pixel format, uncompressed and bottom-up behind a 40-byte header: the form that every reader
// knows. An empty bitmap throws EInvalidGraphic.
namespace velk {

// The header with its masks or colour table. With the bits behind it, it is a packed bitmap.
Bytes EncodeDibHeader(const TBitmap& bitmap);
uint32_t DibBitsSize(const TBitmap& bitmap);
void WriteDibBits(const TBitmap& bitmap, TStream& stream);

void WriteBmp(const TBitmap& bitmap, TStream& stream);

}  // namespace velk
