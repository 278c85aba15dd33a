/*
 * Writes a picture as a bitmap: headers, colour table, and rows from the bottom up. BmpLayout
 * settles header, depth and coding once, and both the head and the rows follow it. The length of
 * run-length data is known only after coding, so WriteBMPStream writes the head twice, first with
 * a data size of 0 and at the end over itself with the real one. This needs a stream that can be
 * repositioned and a head of the same length both times.
 */
#include "codecs/bmp/bmp_writer.h"

#include "codecs/bmp/bmp_format.h"
#include "codecs/indexed_rows.h"
#include "codecs/writing.h"
#include "core/streams/buffered_streams.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

using namespace bmp;

constexpr size_t kLongestRun = 255;

// A depth of 1 or 4 holds whatever the sample count. Other single-sample depths are rounded to
// what can be stored: 2 becomes 4 and 16 becomes 8.
unsigned DepthOf(const TImageContainer& bitmap, const TImageParams& params) {
    const int bits = params.BitsPerSample;
    if (bits == 1 || bits == 4) return bits;
    if (params.SamplesPerPixel == 1) return bits < 4 ? 4 : 8;
    return bitmap.HasAlpha() ? 32 : 24;
}

struct BmpLayout {
    BmpLayout(const TImageContainer& bitmap, const TImageParams& params)
        : Size(bitmap.GetSize()),
          HeaderSize(params.BmpVersion == TBmpVersion::Os2Version1   ? kDibCoreHeaderSize
                     : params.BmpVersion == TBmpVersion::Os2Version2 ? kDibOs2HeaderSize
                                                                     : kDibInfoHeaderSize),
          Bits(DepthOf(bitmap, params)),
          IsRunLengthCoded(params.BmpCompression == TBmpCompression::RunLength && !IsCore() &&
                           (Bits == 4 || Bits == 8)) {}

    bool IsCore() const { return HeaderSize == kDibCoreHeaderSize; }

    // Members are initialised in this order, and IsRunLengthCoded reads HeaderSize, through
    // IsCore(), and Bits, so it must stay after them.
    TSize Size;
    uint32_t HeaderSize;
    unsigned Bits;
    bool IsRunLengthCoded;
};

void EncodeInfoHeader(ByteWriter& out, const BmpLayout& layout, uint32_t dataSize, const TImageParams& params) {
    out.U32LE(layout.HeaderSize);
    if (layout.IsCore()) {
        // The short header has 16-bit sides, which is why WriteBMPStream limits them to UINT16_MAX
        // for it.
        out.U16LE(layout.Size.Width).U16LE(layout.Size.Height).U16LE(1).U16LE(layout.Bits);
        return;
    }
    const DibCompression runs = layout.Bits == 4 ? DibCompression::Rle4 : DibCompression::Rle8;
    out.U32LE(layout.Size.Width).U32LE(layout.Size.Height).U16LE(1).U16LE(layout.Bits);
    out.U32LE(static_cast<uint32_t>(layout.IsRunLengthCoded ? runs : DibCompression::None)).U32LE(dataSize);
    out.U32LE(ToPixelsPerMetre(params.DpiX)).U32LE(ToPixelsPerMetre(params.DpiY));
    // The remainder keeps the shift below 32, where it would be undefined: 32 bits shift by 0 and
    // write 1.
    out.U32LE(layout.Bits <= 8 ? 1u << layout.Bits : 0).U32LE(1u << layout.Bits % 32);
    out.Zeros(layout.HeaderSize - kDibInfoHeaderSize);
}

// All that comes before the pixels.
Bytes EncodeHead(const BmpLayout& layout, std::span<const Bgr> colors, uint64_t dataSize, const TImageParams& params) {
    // Built first because the pixel offset in the file header depends on the length of info header
    // and colours together.
    ByteWriter info;
    EncodeInfoHeader(info, layout, dataSize, params);
    for (const Bgr color : colors) info.U8(color.B).U8(color.G).U8(color.R).Zeros(layout.IsCore() ? 0 : 1);
    const uint64_t pixelOffset = kBmpFileHeaderSize + info.Size();
    Require(pixelOffset + dataSize <= UINT32_MAX, "picture too large for its format");
    return ByteWriter()
        .Text(kBmpSignature)
        .U32LE(pixelOffset + dataSize)
        .U32LE(0)
        .U32LE(pixelOffset)
        .Append(info.View())
        .Finish();
}

// A count below kFewestLiterals after a zero byte would be read as a control code, so a short
// chunk is written as runs instead. Two pixels at 4 bits share one byte and make one run of 2; at
// 8 bits they make two runs of 1.
void EncodeLiterals(ByteWriter& out, ByteView indexes, unsigned bits) {
    for (ByteReader rest(indexes); rest.Left() > 0;) {
        const ByteView chunk = rest.TakeAtMost(kLongestRun);
        Bytes packed(PackedRowBytes(chunk.size(), bits));
        for (size_t i = 0; i < chunk.size(); ++i) SetPackedValue(packed, i, bits, chunk[i]);
        if (chunk.size() >= kFewestLiterals) {
            out.U8(0).U8(chunk.size()).Append(packed).AlignTo(2);
        } else {
            for (const uint8_t byte : packed) out.U8(chunk.size() / packed.size()).U8(byte);
        }
    }
}

// Takes one index a byte and alternates between literals, up to the first pixel that equals its
// successor, and one run. At 8 bits, 5 6 7 7 7 gives runs of one 5, one 6 and three 7s, then the
// end-of-line code. A run above 255 carries on in the next round.
Bytes EncodeRuns(ByteView indexes, unsigned bits) {
    ByteWriter out;
    while (!indexes.empty()) {
        const size_t literals = std::ranges::adjacent_find(indexes) - indexes.begin();
        // Pending literals are written out as soon as they are more than a run can count, so 256 at a time.
        for (size_t done = 0; done < literals; done += kLongestRun + 1)
            EncodeLiterals(out, indexes.subspan(done, std::min(literals - done, kLongestRun + 1)), bits);
        indexes = indexes.subspan(literals);
        size_t run = 0;
        while (run < std::min(kLongestRun, indexes.size()) && indexes[run] == indexes[0]) ++run;
        // The product puts a 4-bit index in both halves of the byte, so 7 becomes 0x77. The run is
        // empty when the literals reached the end of the row.
        if (run > 0) out.U8(run).U8(indexes[0] * (bits == 4 ? 0x11 : 1));
        indexes = indexes.subspan(run);
    }
    return out.U8(0).U8(kEndOfLine).Finish();
}

Bytes Padded(ByteView row) { return ByteWriter().Append(row).AlignTo(4).Finish(); }

// `alpha` may be null.
Bytes EncodeColorRow(std::span<const Bgr> row, unsigned bits, const TImageContainer* alpha, int y) {
    // Only 24-bit rows need padding here, since 4 bytes a pixel are aligned at any width. Without
    // an alpha plane the fourth byte is 255.
    if (bits == 24) return Padded(ViewAs<uint8_t>(row));
    ByteWriter out;
    for (int x = 0; x < std::ssize(row); ++x)
        out.U8(row[x].B).U8(row[x].G).U8(row[x].R).U8(alpha != nullptr ? GetPixelAsRGB(*alpha, x, y).G : 255);
    return out.Finish();
}

}  // namespace

void WriteBMPStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                    bool saveAlpha) {
    AbortOnFailedWrite(progress, [&] {
        const BmpLayout layout(bitmap, params);
        RequireWritableSize(bitmap, layout.IsCore() ? UINT16_MAX : INT32_MAX);
        std::optional<IndexedRows> indexed;
        std::vector<Bgr> colors, buffer;
        // Above 8 bits `indexed` and `colors` stay empty, so the head gets no table and the rows
        // come from EncodeColorRow.
        if (layout.Bits <= 8) params.LastPalette = colors = indexed.emplace(bitmap, layout.Bits).Colors();

        const int64_t start = stream.GetPosition();
        stream.WriteBuffer(EncodeHead(layout, colors, 0, params));
        const int64_t dataStart = stream.GetPosition();
        TBufferedWriteStream out(stream, kWriteBufferSize);
        progress.ForEachRow(layout.Size.Height, ReportRows::Before, [&](int line) {
            const int y = layout.Size.Height - 1 - line;
            const TImageContainer* alpha = saveAlpha ? bitmap.GetAlphaPlane() : nullptr;
            out.WriteBuffer(layout.IsRunLengthCoded ? EncodeRuns(indexed->Indexes(y), layout.Bits)
                            : indexed               ? Padded(indexed->Packed(y))
                                      : EncodeColorRow(bitmap.RowAsRGB(y, buffer), layout.Bits, alpha, y));
        });
        if (layout.IsRunLengthCoded) out.WriteBuffer(Bytes{0, kEndOfBitmap});
        // The stream's position gives the data size below, so the buffered bytes must reach the
        // stream first.
        out.Flush();
        if (progress.Aborted()) return;

        const Bytes head = EncodeHead(layout, colors, stream.GetPosition() - dataStart, params);
        // Brings the stream back behind the picture after the head has been rewritten at its
        // start.
        const auto backToEnd = KeepPosition(stream);
        stream.SetPosition(start);
        stream.WriteBuffer(head);
    });
}

}  // namespace velk
