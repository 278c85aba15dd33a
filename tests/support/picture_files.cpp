/*
 * Builds Paint Shop Pro and Photo CD files byte by byte. In Psp, Layer wraps channel blocks in a
 * layer block, and With puts the signature, attributes, palette and layers together; Block and
 * Chunk hide how version 3 differs from later ones. PcdFile fills in only the few places that
 * matter and leaves the rest zero.
 */
#include "support/picture_files.h"

#include "support/files.h"

namespace velk {

Bytes Psp::Block(uint16_t id, const Bytes& content) const {
    ByteWriter out;
    // The length covers the content alone, not this header, which is 4 bytes longer in version 3.
    return out.Text("~BK").U8(0).U16LE(id).Zeros(Version == 3 ? 4 : 0).U32LE(content.size()).Append(content).Finish();
}

Bytes Psp::Chunk(ByteWriter& fields) const {
    // Later versions put a length before the fields that counts its own 4 bytes: 6 bytes of fields
    // give 10. Version 3 has the bare fields.
    return Version == 3 ? fields.Finish() : ByteWriter().U32LE(4 + fields.Size()).Append(fields.View()).Finish();
}

Bytes Psp::Palette(uint32_t count, const Bytes& entries) const {
    // The count is independent of the entries, so a palette can claim more or fewer than it holds.
    return Block(2, Join({Chunk(ByteWriter().U32LE(count)), entries}));
}

Bytes Psp::Layer(const std::vector<PspChannel>& channels, TRect area, uint8_t type) const {
    ByteWriter info, out;
    // Version 3 has a fixed name field of 256 bytes, later versions a length and then the text.
    Version == 3 ? info.Zeros(256) : info.U16LE(2).Text("bg");
    info.U8(type).U32LE(area.Left).U32LE(area.Top).U32LE(area.Right).U32LE(area.Bottom);
    info.Zeros(8).U32LE(area.Width()).U32LE(area.Height()).Zeros(82);
    out.Append(Chunk(info)).Append(LayerExtras).Append(Chunk(ByteWriter().U16LE(1).U16LE(channels.size())));
    for (const PspChannel& c : channels) {
        // The second length is UINT32_MAX whatever the channel holds, so it says nothing about the
        // size of the data.
        const Bytes head =
            Chunk(ByteWriter().U32LE(c.Stored.size()).U32LE(UINT32_MAX).U16LE(c.BitmapType).U16LE(c.Plane));
        out.Append(Block(5, Join({head, c.Stored})));
    }
    return Block(4, out.Finish());
}

Bytes Psp::With(const Bytes& layers, const Bytes& palette) const {
    ByteWriter attributes, out;
    attributes.U32LE(Size.Width).U32LE(Size.Height).Zeros(9).U16LE(Packing).U16LE(Depth).Zeros(6).U8(Gray).Zeros(14);
    out.Text("Paint Shop Pro Image File").AlignTo(32).U16LE(Version).U16LE(0).Append(Block(0, Chunk(attributes)));
    return out.Append(Block(10, {1, 2})).Append(palette).Append(Block(3, layers)).Finish();
}

Bytes PcdFile(bool overview, uint8_t rotation) {
    const size_t width = overview ? 192 : 768, start = (overview ? 5 : 96) * 2048;
    ByteWriter out;
    // The chained calls before Zeros run before its argument is evaluated, so Size already counts
    // the texts: for the base picture 2048 + 7 bytes, and the zeros reach exactly to start.
    out.Text(overview ? "PCD_OPA" : "-").AlignTo(2048).Text(overview ? "" : "PCD_IPI").Zeros(start - out.Size());
    // Each pass writes two rows of brightness and half a row for each of the two colour channels.
    // A width of 768 takes 256 passes for 512 rows.
    for (size_t y = 0; y < width / 3; ++y)
        out.Zeros(2 * width).Append(Bytes(width / 2, 156)).Append(Bytes(width / 2, 137));
    Bytes file = out.Finish();
    // The upper four bits are set as well, so a reader has to mask them off to get the rotation.
    file[3586] = 0xF0 | rotation;
    file[start] = 255;
    return file;
}

}  // namespace velk
