/*
 * Writes a bitmap as a Targa picture: header, id, colour map if there is one, rows from the top
 * down, then the extension. WriteTGAStream settles the depth first, since that decides between
 * indexed and colour rows and what the header says. It changes the caller's parameters on the way:
 * the palette is replaced for depths up to 8 bits, and the compression flag may be cleared.
 */
#include "codecs/targa/targa_writer.h"

#include "codecs/indexed_rows.h"
#include "codecs/targa/targa_format.h"
#include "codecs/writing.h"
#include "core/pixels/color_spaces.h"
#include "core/streams/buffered_streams.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

using namespace targa;

// The zero that ends the id makes 255, the most that the one-byte IdLength can hold.
constexpr size_t kLongestId = 254;
constexpr uint8_t kAlphaBits = 8;

// Single samples of 2 to 4 bits are written with 4, and those of 5 to 8 with 8. These depths
// ignore the mask.
uint8_t DepthOf(const TImageParams& params, const TAlphaMask* mask) {
    const int bits = params.BitsPerSample;
    if (params.SamplesPerPixel == 1 && bits <= 8) return bits <= 1 ? 1 : bits <= 4 ? 4 : 8;
    return mask != nullptr && !mask->Full ? 32 : 24;
}

Header HeaderFor(TSize size, uint8_t depth, size_t idLength, const TImageParams& params) {
    const bool isGray = depth == 1 || (depth == 8 && params.TgaGrayscale);
    const bool hasIndexes = depth == 4 || depth == 8;
    // Gray goes first, so 8 bits marked as grayscale get no map. Compressed, they have type 3 | 8
    // = 11, and mapped ones 1 | 8 = 9.
    const int kind = isGray ? kGray : hasIndexes ? kColorMapped : kTrueColor;
    return {.IdLength = static_cast<uint8_t>(idLength),
            .MapType = kind == kColorMapped,
            .Type = static_cast<uint8_t>(kind | (params.TgaCompressed ? kRunLength : 0)),
            .MapLength = static_cast<uint16_t>(hasIndexes ? 1 << depth : 0),
            .MapBits = static_cast<uint8_t>(hasIndexes ? 24 : 0),
            .X = static_cast<uint16_t>(params.TgaXPos),
            .Y = static_cast<uint16_t>(params.TgaYPos),
            .Width = static_cast<uint16_t>(size.Width),
            .Height = static_cast<uint16_t>(size.Height),
            .Depth = depth,
            .Flags = static_cast<uint8_t>(kTopDown | (depth == 32 ? kAlphaBits : 0))};
}

// Called for one row at a time, so no packet crosses into the next. The units A A A B C C become
// 0x82 A, 0 B, 0x81 C: a literal packet stops before a pair that repeats.
template <class Unit>
Bytes EncodePackets(std::span<const Unit> row) {
    ByteWriter out;
    while (!row.empty()) {
        const auto repeats = [&](size_t i) { return i + 1 < row.size() && row[i] == row[i + 1]; };
        size_t count = 1;
        if (repeats(0)) {
            while (count < kLongestPacket && repeats(count - 1)) ++count;
            out.U8(kRunPacket | (count - 1)).Append(ViewAs<uint8_t>(row.first(1)));
        } else {
            while (count < std::min(kLongestPacket - 1, row.size()) && !repeats(count)) ++count;
            // The loop ends at 127, so a rest of exactly 128 units without repeats needs this step
            // to go out as one packet instead of two.
            if (count + 1 == row.size()) ++count;
            out.U8(count - 1).Append(ViewAs<uint8_t>(row.first(count)));
        }
        row = row.subspan(count);
    }
    return out.Finish();
}

Bytes EncodeIndexedRow(const Header& header, IndexedRows& indexed, int y) {
    Bytes row = ToBytes(indexed.Packed(y));
    // No map is stored for gray, so each index must become the gray of its colour.
    if (header.Kind() == kGray && header.Depth == 8)
        for (uint8_t& value : row) value = RGBToGray(indexed.Palette()[value]);
    return header.IsCompressed() ? EncodePackets<uint8_t>(row) : row;
}

Bytes EncodeColorRow(const Header& header, std::span<const Bgr> row, const TAlphaMask* mask, int y) {
    if (header.Depth == 24) return header.IsCompressed() ? EncodePackets(row) : ToBytes(ViewAs<uint8_t>(row));
    ByteWriter out;
    // The mask cannot be null here, because DepthOf gives 32 only when there is one.
    for (int x = 0; x < std::ssize(row); ++x) out.U8(row[x].B).U8(row[x].G).U8(row[x].R).U8(mask->GetValue(x, y));
    return out.Finish();
}

}  // namespace

void WriteTGAStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                    const TAlphaMask* mask) {
    AbortOnFailedWrite(progress, [&] {
        RequireWritableSize(bitmap, UINT16_MAX);
        const uint8_t depth = DepthOf(params, mask);
        // Must precede HeaderFor, which puts the flag into the type.
        if (depth != 8 && depth != 24) params.TgaCompressed = false;
        std::optional<IndexedRows> indexed;
        if (depth <= 8) params.LastPalette = indexed.emplace(bitmap, depth).Colors();

        const std::string id = params.TgaImageName.substr(0, kLongestId) + '\0';
        const Header header = HeaderFor(bitmap.GetSize(), depth, id.size(), params);
        const int64_t start = stream.GetPosition();
        TBufferedWriteStream out(stream, kWriteBufferSize);
        out.WriteBuffer(EncodeHeader(header));
        out.WriteBuffer(AsBytes(id));
        if (header.MapType == 1) out.WriteBuffer(ViewAs<uint8_t>(std::span(params.LastPalette)));

        std::vector<Bgr> buffer;
        progress.ForEachRow(header.Height, ReportRows::After, [&](int y) {
            out.WriteBuffer(indexed ? EncodeIndexedRow(header, *indexed, y)
                                    : EncodeColorRow(header, bitmap.RowAsRGB(y, buffer), mask, y));
        });
        // The offset counts from where the picture starts, which need not be the start of the
        // stream.
        out.WriteBuffer(EncodeExtension(params, out.GetPosition() - start));
        out.Flush();
    });
}

}  // namespace velk
