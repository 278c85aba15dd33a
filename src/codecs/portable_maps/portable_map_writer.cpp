/*
 * Writes a bitmap as a binary portable map: a text header, then the rows without padding. KindOf
 * settles the kind once, and the header, the row encoder and the use of IndexedRows all depend on
 * that one choice. Bit maps take packed rows from IndexedRows; the other kinds go through
 * EncodeRow. Output is buffered and flushed after the last row.
 */
#include "codecs/indexed_rows.h"
#include "codecs/portable_maps/portable_maps.h"
#include "codecs/writing.h"
#include "core/pixels/convert_color.h"
#include "core/streams/buffered_streams.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

enum class MapKind : uint8_t { Bits, Gray, Color, DeepColor };

// A 1-bit container gives Bits whatever the record asks. One sample of 16 bits is not Gray here:
// it becomes Color, or DeepColor when the container has 48 bits.
MapKind KindOf(const TImageContainer& bitmap, const TImageParams& params) {
    const auto asks = [&](int bits, int samples) {
        return params.BitsPerSample == bits && params.SamplesPerPixel == samples;
    };
    if (asks(1, 1) || bitmap.GetPixelFormat() == px1Bit) return MapKind::Bits;
    if (params.SamplesPerPixel == 1 && params.BitsPerSample <= 8) return MapKind::Gray;
    return asks(16, 3) || bitmap.GetPixelFormat() == pxRGB48 ? MapKind::DeepColor : MapKind::Color;
}

std::string HeaderFor(MapKind kind, TSize size, std::span<const std::string> comments) {
    std::string header = kind == MapKind::Bits ? "P4 " : kind == MapKind::Gray ? "P5 " : "P6 ";
    for (std::string comment : comments) {
        // What followed a line break would be read as the picture's size.
        std::ranges::replace_if(
            comment, [](char c) { return c == '\r' || c == '\n'; }, ' ');
        // The comment starts on a line of its own, because the magic and a space stand before it.
        header += "\n# " + comment + "\n";
    }
    header += std::to_string(size.Width) + " " + std::to_string(size.Height);
    // Exactly one line break ends the header; the byte after it is already the first of the
    // pixels.
    return header + (kind == MapKind::Bits ? "" : kind == MapKind::DeepColor ? " 65535" : " 255") + "\n";
}

// Inverts the bits, as a set bit is black in the file but white in the container.
Bytes EncodeBits(ByteView packed) {
    Bytes row(packed.size());
    std::ranges::transform(packed, row.begin(), std::bit_not());
    return row;
}

Bytes EncodeRow(MapKind kind, const TImageContainer& bitmap, int y, std::vector<Bgr>& buffer) {
    ByteWriter words;
    if (kind == MapKind::DeepColor && bitmap.GetPixelFormat() == pxRGB48) {
        // These samples already lie red first, so only their byte order changes. The cut to three
        // words a pixel drops the padding of the scan line.
        for (const uint16_t sample : ViewAs<uint16_t>(bitmap.GetScanLine(y)).first(3 * bitmap.GetWidth()))
            words.U16BE(sample);
        return words.Finish();
    }
    const std::span<const Bgr> pixels = bitmap.RowAsRGB(y, buffer);
    Bytes row(kind == MapKind::Gray ? pixels.size() : pixels.size_bytes());
    if (kind == MapKind::Gray) {
        DefaultConvertColor(ViewAs<uint8_t>(pixels), RowKind::Bgr, row, RowKind::Gray, pixels.size());
    } else {
        CopyRowSwapRB(ViewAs<Bgr>(ByteSpan(row)), pixels);
    }
    if (kind != MapKind::DeepColor) return row;
    // Multiplying by 257 repeats the byte in both halves: 128 becomes 0x8080, and 255 becomes
    // exactly 65535.
    for (const uint8_t level : row) words.U16BE(level * 257);
    return words.Finish();
}

}  // namespace

void WritePXMStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress) {
    AbortOnFailedWrite(progress, [&] {
        RequireWritableSize(bitmap, INT32_MAX);
        const MapKind kind = KindOf(bitmap, params);
        std::optional<IndexedRows> bits;
        if (kind == MapKind::Bits) bits.emplace(bitmap, 1);

        TBufferedWriteStream out(stream, kWriteBufferSize);
        out.WriteBuffer(AsBytes(HeaderFor(kind, bitmap.GetSize(), params.PxmComments)));
        std::vector<Bgr> buffer;
        progress.ForEachRow(bitmap.GetHeight(), ReportRows::After, [&](int y) {
            out.WriteBuffer(bits ? EncodeBits(bits->Packed(y)) : EncodeRow(kind, bitmap, y, buffer));
        });
        out.Flush();
    });
}

}  // namespace velk
