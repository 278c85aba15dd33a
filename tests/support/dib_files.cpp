/*
 * Lays out bitmap, icon and cursor files byte by byte from a DibSketch. DibHead writes the header
 * and colour table, and the file builders put their own headers before it and the pixel data
 * behind it.
 */
#include "support/dib_files.h"

#include "platform/base/byte_writer.h"
#include "platform/graphics/dib_header.h"
#include "support/files.h"

namespace velk {
namespace {

bool IsCore(const DibSketch& dib) { return dib.HeaderSize == kDibCoreHeaderSize; }

ByteWriter HeaderFields(const DibSketch& dib, size_t colorCount) {
    ByteWriter out;
    out.U32LE(dib.HeaderSize);
    // The core header ends here, after 4 + 4 * 2 = 12 bytes; it has no compression, colour count
    // or masks.
    if (IsCore(dib)) return out.U16LE(dib.Size.Width).U16LE(dib.Size.Height).U16LE(1).U16LE(dib.Bits);
    out.U32LE(dib.Size.Width).U32LE(dib.Size.Height).U16LE(1).U16LE(dib.Bits).U32LE(dib.Compression).U32LE(0);
    out.U32LE(2835).U32LE(0).U32LE(colorCount).U32LE(0);
    for (const uint32_t mask : dib.Masks) out.U32LE(mask);
    // With three masks the fields take 52 bytes. A 40-byte header leaves the masks behind it,
    // while one of 108 bytes is padded to its full length.
    if (out.Size() < dib.HeaderSize) out.AlignTo(dib.HeaderSize);
    return out;
}

}  // namespace

Bytes DibHead(const DibSketch& dib) {
    const std::vector<Bgr> colors = dib.Colors.empty() ? std::vector<Bgr>() : Sketch(dib.Colors).Pixels;
    const ByteWriter fields = HeaderFields(dib, colors.size());
    const bool isShort = !IsCore(dib) && dib.HeaderSize < kDibInfoHeaderSize;
    ByteWriter out;
    out.Append(fields.View().first(isShort ? dib.HeaderSize : fields.Size()));
    // A core header's colours take three bytes, the others' four.
    for (const Bgr color : colors) out.U8(color.B).U8(color.G).U8(color.R).Zeros(IsCore(dib) ? 0 : 1);
    return out.Finish();
}

Bytes BmpFile(const DibSketch& dib) {
    const Bytes head = DibHead(dib);
    // With a 40-byte header and two colours the pixels start at 14 + 40 + 8 = 62.
    const size_t offset = kBmpFileHeaderSize + head.size();
    ByteWriter out;
    return out.Text(kBmpSignature)
        .U32LE(offset + dib.Data.size())
        .U32LE(0)
        .U32LE(offset)
        .Append(head)
        .Append(dib.Data)
        .Finish();
}

IconEntry IconEntryOf(DibSketch dib) {
    const TSize size = dib.Size;
    // Only the header gets the doubled height, to cover picture and mask; the entry keeps the size
    // taken above.
    dib.Size.Height *= 2;
    return {size, Join({DibHead(dib), dib.Data})};
}

Bytes IconDirectory(int type, const std::vector<IconEntry>& entries) {
    ByteWriter out, data;
    out.U16LE(0).U16LE(type).U16LE(entries.size());
    for (const IconEntry& entry : entries) {
        out.U8(entry.Size.Width).U8(entry.Size.Height).U16LE(0).U16LE(type == 2 ? 5 : 1).U16LE(type == 2 ? 6 : 0);
        // Offsets count from the start of the file. With two entries, the first of 100 bytes, they
        // are 6 + 32 = 38 and 138, so the offset must be taken before the data is appended.
        out.U32LE(entry.Data.size()).U32LE(6 + 16 * entries.size() + data.Size());
        data.Append(entry.Data);
    }
    return out.Append(data.View()).Finish();
}

Bytes IconOf(const DibSketch& dib) { return IconDirectory(1, {IconEntryOf(dib)}); }
Bytes CursorOf(const DibSketch& dib) { return IconDirectory(2, {IconEntryOf(dib)}); }

}  // namespace velk
