#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/dib_header.h"

// The one decoder of device-independent bitmaps. Bits that end early give the rows that are there and white for the
// rest; a layout that it does not know, or a size that the data cannot account for, throws EBadData.
namespace velk {

enum class DibAlpha : uint8_t {
    OverWhite,  // A 24-bit picture; alpha counts only where the header declares it.
    Keep,       // 32-bit pixels stay 32-bit, with alpha (or else their spare byte) as the fourth byte, unapplied.
};

// For a header and bits that lie apart.
TBitmap DecodeDib(const DibHeader& header, ByteView bits, DibAlpha alpha = DibAlpha::OverWhite);
// For a header with the bits right behind it.
TBitmap DecodePackedDib(ByteView dib, LogicalPalette palette = {});

// Reads the headers of a BMP file that starts at the stream's position, and leaves the stream at its bits.
DibHeader ReadBmpHeader(TStream& stream);
TBitmap DecodeBmp(TStream& stream);

}  // namespace velk
