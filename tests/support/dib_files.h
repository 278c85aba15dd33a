#pragma once

#include "platform/base/bytes.h"
#include "support/pictures.h"

// Device-independent bitmaps laid out by hand, for every reader that takes them.
namespace velk {

struct DibSketch {
    TSize Size;
    int Bits;
    std::string_view Colors;  // As in Sketch.
    Bytes Data;
    int Compression = 0;
    uint32_t HeaderSize = 40;
    std::vector<uint32_t> Masks;
};

// The info header, the masks and the colour table. The masks follow the fields, inside a longer header or behind one
// of 40 bytes. A header shorter than that, as OS/2 allows, is cut off at its size.
Bytes DibHead(const DibSketch& dib);
Bytes BmpFile(const DibSketch& dib);

struct IconEntry {
    TSize Size;
    Bytes Data;
};

// A picture with its mask below it, as an icon stores it; the mask follows the pixels in `dib.Data`.
IconEntry IconEntryOf(DibSketch dib);

// Type 1 is an icon, 2 a cursor with its hot spot at (5, 6).
Bytes IconDirectory(int type, const std::vector<IconEntry>& entries);

Bytes IconOf(const DibSketch& dib);
Bytes CursorOf(const DibSketch& dib);

}  // namespace velk
