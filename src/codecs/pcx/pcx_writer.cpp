/*
 * Writes a bitmap as PCX: a header, the rows, and for 8 bits a palette at the very end. The
 * record's bits and samples choose a depth of 1, 4, 8 or 24. Up to 8 bits, IndexedRows supplies
 * packed rows and the palette; at 24 bits a row is split into three colour lines. Rows are
 * collected in a ByteWriter and passed on through a buffered stream, which is flushed last.
 */
#include "codecs/pcx/pcx_writer.h"

#include "codecs/indexed_rows.h"
#include "codecs/pcx/pcx_format.h"
#include "codecs/writing.h"
#include "core/streams/buffered_streams.h"

namespace velk {
namespace {

using namespace pcx;

// The length of a line is even, and has 16 bits.
constexpr int kLongestSide = UINT16_MAX - 1;

// Rounds up to a depth that can be written: one sample of 2 bits becomes 4, and one of 5 becomes
// 8. A sample size of 1 bit gives depth 1 whatever the number of samples.
unsigned DepthOf(const TImageParams& params) {
    const int bits = params.BitsPerSample * params.SamplesPerPixel;
    return params.BitsPerSample == 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
}

Bytes EncodeHeader(TSize size, unsigned depth, const ColorTable& colors, const TImageParams& params) {
    const unsigned planes = depth == 24 ? 3 : 1, bits = depth / planes;
    ByteWriter out;
    out.U8(kManufacturer).U8(params.PcxVersion).U8(params.PcxEncoding != 0).U8(bits);
    out.U16LE(0).U16LE(0).U16LE(size.Width - 1).U16LE(size.Height - 1).U16LE(params.DpiX).U16LE(params.DpiY);
    AppendRgbColors(out, std::span(colors).first(kHeaderColors));
    // The line length is rounded up to whole 16-bit units, so 5 pixels of 8 bits give 6 bytes.
    // EncodeLine must pad to the same length, or readers lose step with the rows.
    out.U8(0).U8(planes).U16LE(CalcRowBytes(size.Width, bits, 16)).U16LE(depth != 24);
    return out.AlignTo(kHeaderSize).Finish();
}

void EncodeLine(ByteWriter& out, ByteView line, const TImageParams& params) {
    if (params.PcxEncoding != 0) return PcxEncodeRow(out, line);
    out.Append(line).Zeros(line.size() % 2);
}

void EncodeColorPlanes(ByteWriter& out, std::span<const Bgr> row, const TImageParams& params) {
    Bytes line(row.size());
    for (const auto channel : {&Bgr::R, &Bgr::G, &Bgr::B}) {
        std::ranges::transform(row, line.begin(), channel);
        EncodeLine(out, line, params);
    }
}

}  // namespace

// Runs end with the line, so each line can be decoded by itself. Seventy equal bytes become a run
// of 63 and one of 7.
void PcxEncodeRow(ByteWriter& out, ByteView line) {
    for (size_t start = 0, run = 0; start < line.size(); start += run) {
        const uint8_t value = line[start];
        const size_t longest = std::min(kLongestRun, line.size() - start);
        for (run = 1; run < longest && line[start + run] == value;) ++run;
        // A single byte of C0 or more would read as a run code, so it is written as a run of one:
        // C8 becomes C1 C8. The run length fits the six bits below the mark because it never
        // exceeds 63.
        if (run > 1 || value >= kRunMark) out.U8(kRunMark | run);
        out.U8(value);
    }
    // A zero lies below the run mark and thus stands for itself in coded data as well.
    out.Zeros(line.size() % 2);
}

void WritePcxStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress) {
    AbortOnFailedWrite(progress, [&] {
        RequireWritableSize(bitmap, kLongestSide);
        const unsigned depth = DepthOf(params);
        std::optional<IndexedRows> indexed;
        if (depth != 24) params.LastPalette = indexed.emplace(bitmap, depth).Colors();

        TBufferedWriteStream out(stream, kWriteBufferSize);
        out.WriteBuffer(EncodeHeader(bitmap.GetSize(), depth, depth < 8 ? indexed->Palette() : ColorTable{}, params));
        std::vector<Bgr> buffer;
        progress.ForEachRow(bitmap.GetHeight(), ReportRows::Before, [&](int y) {
            ByteWriter row;
            if (indexed) {
                EncodeLine(row, indexed->Packed(y), params);
            } else {
                EncodeColorPlanes(row, bitmap.RowAsRGB(y, buffer), params);
            }
            out.WriteBuffer(row.View());
        });
        // The reader takes the last 768 bytes as the palette, so nothing may follow it. After a
        // cancelled run it is left out.
        if (depth == 8 && !progress.Aborted()) {
            ByteWriter palette;
            AppendRgbColors(palette.U8(kPaletteMark), indexed->Palette());
            out.WriteBuffer(palette.View());
        }
        out.Flush();
    });
}

}  // namespace velk
