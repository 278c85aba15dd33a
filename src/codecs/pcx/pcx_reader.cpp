/*
 * Turns a PCX stream into a bitmap of 1 or 24 bits a pixel and fills the parameter record from the
 * header. The header is parsed and validated first, then a palette at the end of the data may
 * replace its colours, then the record is filled; pixels follow unless a preview is asked. A line
 * decoder hands over the plane lines of one row as a single block, and the layout of bits and
 * planes chooses how that block becomes pixels. These steps share one StreamReader, which must
 * stand at the first pixel byte when decoding begins.
 */
#include "codecs/pcx/pcx_reader.h"

#include "codecs/pcx/pcx_format.h"
#include "core/params/settings.h"
#include "platform/base/vectorized.h"
#include "platform/graphics/data_for_size.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

using namespace pcx;

struct PcxHeader {
    uint8_t Manufacturer, Version, Encoding, Bits;
    uint16_t XMin, YMin, XMax, YMax, DpiX, DpiY;
    ColorTable Colors;
    uint8_t Reserved, Planes;
    uint16_t LineBytes;

    // Both corners belong to the picture: XMin 0 and XMax 319 make 320 columns. Corners in the
    // wrong order give zero or less, which RequireSaneSize refuses before pixels are decoded.
    TSize Size() const { return {XMax - XMin + 1, YMax - YMin + 1}; }
    bool HasBitPlanes() const { return Bits == 1 && Planes > 1 && Planes <= 4; }
    bool HasColorPlanes() const { return Bits == 8 && (Planes == 3 || Planes == 4); }
    // One plane of 1, 2, 4 or 8 bits; has_single_bit also turns down a depth of 0.
    bool IsPacked() const { return Planes == 1 && std::has_single_bit(Bits); }
};

PcxHeader ParseHeader(ByteReader in) {
    // Braced initialisers run from left to right, so the reads follow the order of the fields in
    // the stream. Moving a field moves its read too.
    return {.Manufacturer = in.U8(),
            .Version = in.U8(),
            .Encoding = in.U8(),
            .Bits = in.U8(),
            .XMin = in.U16LE(),
            .YMin = in.U16LE(),
            .XMax = in.U16LE(),
            .YMax = in.U16LE(),
            .DpiX = in.U16LE(),
            .DpiY = in.U16LE(),
            .Colors = ParseRgbColors(in.Take(kHeaderColors * sizeof(Bgr))),
            .Reserved = in.U8(),
            .Planes = in.U8(),
            .LineBytes = in.U16LE()};
}

void Validate(const PcxHeader& header) {
    Require(header.Manufacturer == kManufacturer, "not a PCX picture");
    // The limit on Bits has to hold before Describe shifts by it. A depth of 0 passes here, but no
    // layout in DecodeRows accepts it, so the division by Bits there never meets it.
    Require(header.Bits <= 8 && header.Encoding <= 1, "unknown PCX coding");
}

// Looks for 768 bytes at the end of the data and falls back to a grey ramp when fewer are left.
ColorTable ReadTrailingColors(StreamReader& in) {
    constexpr size_t kBytes = kTrailingColors * sizeof(Bgr);
    if (in.Left() < kBytes) return GrayRamp();
    const int64_t pixels = in.Position();
    in.Skip(in.Left() - kBytes);
    const ColorTable colors = ParseRgbColors(in.Take(kBytes));
    // The line decoder starts wherever the stream stands, so the jump to the end must be undone.
    in.MoveTo(pixels);
    return colors;
}

void Describe(const PcxHeader& header, TImageParams& params) {
    const bool hasDpi = header.DpiX != 0 && header.DpiY != 0;
    params.SetDpiX(hasDpi ? header.DpiX : DefaultDpiX);
    params.SetDpiY(hasDpi ? header.DpiY : DefaultDpiY);
    params.PcxVersion = header.Version;
    // Bit planes are described as one sample: 4 planes of 1 bit become 4 bits and 1 sample, while
    // 3 planes of 8 bits stay 8 bits and 3 samples.
    const int bits = header.HasBitPlanes() ? header.Planes : header.Bits;
    DescribeSize(params, header.Size(), bits, header.HasBitPlanes() ? 1 : header.Planes);
    // Indexed pictures list 1 << bits colours, 16 for 4 bits; colour planes of 8 bits list none.
    params.LastPalette.assign(header.Colors.begin(),
                              header.Colors.begin() + (bits < 8 || header.IsPacked() ? 1 << bits : 0));
}

// Gives the lines of all planes of one row after another. A run may go on into the next row.
class PcxLineDecoder {
public:
    PcxLineDecoder(const PcxHeader& header, StreamReader& in)
        : in_(in),
          isCoded_(header.Encoding == 1),
          rowBytes_(header.LineBytes * header.Planes),
          row_(rowBytes_ + kRunRoom) {}

    // Shorter than a row when the data ends.
    ByteView Next() {
        if (!isCoded_) return in_.TakeAtMost(rowBytes_);
        // What the last run wrote past the previous row opens this one. The surplus comes from a
        // single run, so its bytes are all equal. In very narrow rows it can fill the whole row,
        // and the loop is then skipped.
        size_t filled = CopyBytes(ByteView(row_).subspan(rowBytes_, surplus_), row_);
        while (filled < rowBytes_) {
            // A byte of the row costs at most two bytes of code, unless runs of length 0 stand
            // between; those yield nothing, and the loop peeks again.
            const size_t used = Decode(in_.Peek(2 * (rowBytes_ - filled)), filled);
            // No progress means that the data ended or broke off after a run code. The part of the
            // row already decoded is dropped.
            if (used == 0) return {};
            in_.Skip(used);
        }
        surplus_ = filled - rowBytes_;
        return ByteView(row_).first(rowBytes_);
    }

private:
    // Every run is written at this length, which is faster than writing its own.
    static constexpr size_t kRunRoom = kLongestRun + 1;

    // Tells how many codes' bytes it used.
    size_t Decode(ByteView codes, size_t& filled) {
        // The loop stops at the row's end, but a run begun on the last byte may carry `out` up to
        // 62 bytes beyond it. Next keeps those as surplus.
        uint8_t *out = &row_[filled], *const end = &row_[rowBytes_];
        size_t used = 0;
        while (out < end && used < codes.size()) {
            const uint8_t code = codes[used];
            if (code < kRunMark) {
                *out++ = code;
                ++used;
            } else if (used + 1 < codes.size()) {
                // The bytes C5 07 write 64 sevens but move `out` by 5, so later codes overwrite
                // the other 59. The room after the row takes what a run at its very end writes.
                std::memset(out, codes[used + 1], kRunRoom);
                out += code - kRunMark;
                used += 2;
            } else {
                // A run code whose value is not in view stays unread, so that the next peek shows
                // both bytes together.
                break;
            }
        }
        filled = out - row_.data();
        return used;
    }

    StreamReader& in_;
    bool isCoded_;
    // Must stay declared before row_, whose size is computed from it.
    size_t rowBytes_;
    Bytes row_;
    size_t surplus_ = 0;
};

// The planes lie lineBytes apart in one block, red, green, blue. A fourth plane is left unread.
VELK_VECTORIZED void JoinColorPlanes(const uint8_t* red, size_t lineBytes, Bgr* __restrict row, size_t count) {
    for (size_t x = 0; x < count; ++x) row[x] = MakeRGB(red[x], red[lineBytes + x], red[2 * lineBytes + x]);
}

// Plane 0 supplies the lowest bit of the index: bits 1, 0, 1 from planes 0, 1, 2 select colour 5.
// Four planes at most keep the index within the header's 16 colours.
void JoinBitPlanes(const PcxHeader& header, ByteView lines, std::span<Bgr> row) {
    for (size_t x = 0; x < row.size(); ++x) {
        unsigned index = 0;
        for (unsigned plane = 0; plane < header.Planes; ++plane)
            index |= GetPackedValue(lines.subspan(plane * header.LineBytes), x, 1) << plane;
        row[x] = header.Colors[index];
    }
}

void DecodeRows(const PcxHeader& header, StreamReader& in, TImageContainer& bitmap, TProgressRecord& progress) {
    bitmap.Clear();
    Require(header.LineBytes > 0 && (header.IsPacked() || header.HasBitPlanes() || header.HasColorPlanes()),
            "unknown PCX layout");
    const bool isBilevel = header.Bits == 1 && header.Planes == 1;
    const auto [width, height] = header.Size();
    RequireSaneSize(width, height);
    RequireDataForSize(header.Size(), in.Left());
    // Some writers give the corner after the last pixel, which makes the picture one too wide for its lines.
    const int count = std::min(width, header.LineBytes * 8 / header.Bits);
    Require(count >= width - 1, "PCX lines shorter than the picture");
    PictureRows rows(bitmap, width, height, isBilevel ? px1Bit : pxRGB24);
    PcxLineDecoder decoder(header, in);

    const auto decode = [&](ByteSpan row) {
        const ByteView lines = decoder.Next();
        if (lines.size() < size_t{header.LineBytes} * header.Planes) return false;
        // When the lines lack the last column, the decoders below leave it untouched, and the
        // unfilled allocation would show through. With XMax 320 and lines of 320 bytes at 8 bits,
        // width is 321, count is 320 and column 320 stays white.
        if (count < width) std::ranges::fill(row, UINT8_MAX);
        if (isBilevel) {
            CopyBytes(lines, row);
        } else if (header.IsPacked()) {
            ExpandRow(lines, header.Bits, header.Colors, ViewAs<Bgr>(row));
        } else if (header.HasBitPlanes()) {
            JoinBitPlanes(header, lines, ViewAs<Bgr>(row).first(count));
        } else {
            JoinColorPlanes(lines.data(), header.LineBytes, ViewAs<Bgr>(row).data(), count);
        }
        return true;
    };
    rows.DecodeAll(progress, decode, ReportRows::Before);
}

}  // namespace

void ReadPcxStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, uint64_t dataSize,
                   TProgressRecord& progress, ReadOptions options) {
    AbortOnBadData(progress, [&] {
        StreamReader in(stream, dataSize);
        PcxHeader header = ParseHeader(ByteReader(in.Take(kHeaderSize)));
        Validate(header);
        // Has to come before Describe, which copies the colours into the record.
        if (header.Planes == 1 && header.Bits > 4) header.Colors = ReadTrailingColors(in);
        Describe(header, params);
        if (!options.Preview) DecodeRows(header, in, bitmap, progress);
    });
}

}  // namespace velk
