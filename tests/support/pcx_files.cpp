/*
 * Lays out PCX files from a description of the header, and DCX files that bundle several of them.
 */
#include "support/pcx_files.h"

#include "platform/base/byte_writer.h"
#include "support/files.h"

namespace velk {

Bytes PaletteBytes(std::string_view colors, size_t count) {
    ByteWriter out;
    for (const Bgr color : Sketch(colors).Pixels) out.U8(color.R).U8(color.G).U8(color.B);
    // One colour with a count of 16 takes 3 bytes and is filled up to 48.
    return out.AlignTo(3 * count).Finish();
}

Bytes PcxFile(const PcxLayout& layout, const Bytes& data) {
    ByteWriter out;
    out.U8(10).U8(5).U8(layout.Encoding).U8(layout.Bits).U32LE(0);
    // The header stores the last column and row, not the size, so a width of 1 is written as 0.
    out.U16LE(layout.Size.Width - 1).U16LE(layout.Size.Height - 1).U16LE(300).U16LE(300);
    out.Append(PaletteBytes(layout.Colors, 16)).U8(0).U8(layout.Planes).U16LE(layout.LineBytes);
    out.U16LE(layout.Planes == 1);
    // The data follows the 128-byte header unchanged, so it must already be in the form that
    // Encoding announces.
    return out.AlignTo(128).Append(data).Finish();
}

// Each plane's line takes 2 bytes, the level and a filler. The level must stay below 192, as
// run-length coding reads higher bytes as counts.
Bytes GrayDot(uint8_t level) { return PcxFile({{1, 1}, 8, 3, 2}, {level, 0, level, 0, level, 0}); }

Bytes DcxFile(const std::vector<Bytes>& pages) {
    ByteWriter table, data;
    table.U32LE(987654321);
    for (const Bytes& page : pages) {
        // Offsets count from the file's start, past the signature, one entry per page and the
        // closing zero. Two pages of 134 bytes start at 8 + 8 = 16 and at 150.
        table.U32LE(8 + 4 * pages.size() + data.Size());
        data.Append(page);
    }
    return table.U32LE(0).Append(data.View()).Finish();
}

}  // namespace velk
