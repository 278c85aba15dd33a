/*
 * Builds bitmap bytes for the codec tests from a short description. DibHead writes the info
 * header, masks and colour table, and BmpFile puts a 14-byte file header before them and the pixel
 * data after. The fields are not checked against each other, so a test can also describe a damaged
 * file.
 */
#pragma once

#include "support/codec_test.h"

namespace velk {

struct DibSketch {
    TSize Size;
    int Bits;
    std::string_view Colors;  // As in Sketch.
    // Copied as it stands, so the caller pads the rows and orders them.
    Bytes Data;
    int Compression = 0;
    uint32_t HeaderSize = 40;
    std::vector<uint32_t> Masks;
};

// The info header, the masks and the colour table.
inline Bytes DibHead(const DibSketch& dib) {
    const std::vector<Bgr> colors = dib.Colors.empty() ? std::vector<Bgr>() : Sketch(dib.Colors).Pixels;
    const bool isCore = dib.HeaderSize == 12;
    ByteWriter out;
    out.U32LE(dib.HeaderSize);
    if (isCore) {
        out.U16LE(dib.Size.Width).U16LE(dib.Size.Height).U16LE(1).U16LE(dib.Bits);
    } else {
        out.U32LE(dib.Size.Width).U32LE(dib.Size.Height).U16LE(1).U16LE(dib.Bits).U32LE(dib.Compression).U32LE(0);
        out.U32LE(2835).U32LE(0).U32LE(colors.size()).U32LE(0);
    }
    for (const uint32_t mask : dib.Masks) out.U32LE(mask);
    // The masks are already written here, so a 40-byte header has them behind it and a 108-byte
    // one has them inside, from byte 40.
    if (out.Size() < dib.HeaderSize) out.AlignTo(dib.HeaderSize);
    // A core header's table has three bytes to a colour, the others four.
    for (const Bgr color : colors) out.U8(color.B).U8(color.G).U8(color.R).Zeros(isCore ? 0 : 1);
    return out.Finish();
}

inline Bytes BmpFile(const DibSketch& dib) {
    const Bytes head = DibHead(dib);
    const size_t offset = 14 + head.size();
    ByteWriter out;
    return out.Text("BM").U32LE(offset + dib.Data.size()).U32LE(0).U32LE(offset).Append(head).Append(dib.Data).Finish();
}

}  // namespace velk
