#include "support/dib_files.h"

namespace velk {

Bytes DibHead(const DibSketch& dib) {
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
    if (out.Size() < dib.HeaderSize) out.AlignTo(dib.HeaderSize);
    for (const Bgr color : colors) out.U8(color.B).U8(color.G).U8(color.R).Zeros(isCore ? 0 : 1);
    return out.Finish();
}

Bytes BmpFile(const DibSketch& dib) {
    const Bytes head = DibHead(dib);
    const size_t offset = 14 + head.size();
    ByteWriter out;
    return out.Text("BM").U32LE(offset + dib.Data.size()).U32LE(0).U32LE(offset).Append(head).Append(dib.Data).Finish();
}

IconEntry IconEntryOf(DibSketch dib) {
    const TSize size = dib.Size;
    dib.Size.Height *= 2;
    return {size, Join({DibHead(dib), dib.Data})};
}

Bytes IconDirectory(int type, const std::vector<IconEntry>& entries) {
    ByteWriter out, data;
    out.U16LE(0).U16LE(type).U16LE(entries.size());
    for (const IconEntry& entry : entries) {
        out.U8(entry.Size.Width).U8(entry.Size.Height).U16LE(0).U16LE(type == 2 ? 5 : 1).U16LE(type == 2 ? 6 : 0);
        out.U32LE(entry.Data.size()).U32LE(6 + 16 * entries.size() + data.Size());
        data.Append(entry.Data);
    }
    return out.Append(data.View()).Finish();
}

Bytes IconOf(const DibSketch& dib) { return IconDirectory(1, {IconEntryOf(dib)}); }
Bytes CursorOf(const DibSketch& dib) { return IconDirectory(2, {IconEntryOf(dib)}); }

}  // namespace velk
