/*
 * Recognises Targa pictures by their header and decodes them. ReadTGAStream takes the header, the
 * id, the colour map and the pixels in stored order from one StreamReader, so each step must use
 * up its own bytes before the next begins. StoredRows hands out unpacked rows, ConvertRow turns
 * each into colours and alphas, and DecodeRows mirrors them if needed on their way into the bitmap
 * and the mask. A preview stops once the parameters are filled.
 */
#include "codecs/targa/targa_reader.h"

#include "codecs/targa/targa_format.h"
#include "core/params/settings.h"
#include "core/util/bits.h"
#include "platform/graphics/data_for_size.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

using namespace targa;

// The alphas stay at 255 unless the stored entries are used and have 32 bits, and only then does
// HasAlpha ask for a mask.
struct ColorMap {
    ColorTable Colors{};
    std::array<uint8_t, 256> Alphas{};
    bool HasAlpha = false;
};

// A pixel of 15, 16, 24 or 32 bits.
Bgra ColorOf(ByteView stored) {
    if (stored.size() > 2) return {stored[0], stored[1], stored[2], stored.size() > 3 ? stored[3] : uint8_t{255}};
    // Five bits a channel, blue lowest. Times 8 makes 31 into 248, so 0x7C00 gives a red of 248
    // with no green or blue. The top bit is ignored.
    const auto field = [word = Load<uint16_t>(stored.data(), ByteOrder::Little)](int shift) {
        return static_cast<uint8_t>((word >> shift & 31) * 8);
    };
    return {field(0), field(5), field(10), 255};
}

ColorMap ReadColorMap(const Header& header, StreamReader& in) {
    ColorMap map;
    map.Alphas.fill(255);
    if (header.MapType != 1) {
        map.Colors = GrayRamp(1 << std::min<int>(header.Depth, 8));
        return map;
    }
    // Indexes that the stored map leaves out keep a colour made from their own bits, three each
    // for red and green and two for blue: 0 gives 28, 28, 60.
    for (int i = 0; i < 256; ++i) map.Colors[i] = MakeRGB((i & 0xE0) + 28, (i << 3 & 0xE0) + 28, (i << 6 & 0xC0) + 60);
    const size_t entryBytes = PackedRowBytes(1, header.MapBits);
    // The map is taken even when the pixels do not use it, since they follow it in the stream.
    ByteReader entries(in.Take(entryBytes * header.MapLength));
    if (header.Depth > 8 || header.MapLength == 0) return map;

    Require(header.MapBits == 15 || header.MapBits == 16 || header.MapBits == 24 || header.MapBits == 32,
            "unknown Targa colour map");
    map.HasAlpha = header.MapBits == 32;
    // The first stored entry belongs to index MapStart: with a start of 16 and 16 entries, indexes
    // 16 to 31 are set. Entries past index 255 are dropped.
    for (size_t i = header.MapStart; i < map.Colors.size() && entries.Left() > 0; ++i) {
        const Bgra color = ColorOf(entries.Take(entryBytes));
        map.Colors[i] = {color.B, color.G, color.R};
        map.Alphas[i] = color.A;
    }
    return map;
}

bool IsGrayWithAlpha(const Header& header) { return header.Kind() == kGray && header.Depth == 16; }

void Describe(const Header& header, const ColorMap& map, TImageParams& params) {
    // The division below drops the odd bit, so colour of 16 bits counts as 3 samples of 5 bits,
    // while gray with alpha is 2 of 8.
    const int samples = header.Depth <= 8 ? 1 : IsGrayWithAlpha(header) ? 2 : header.Depth == 32 ? 4 : 3;
    DescribeSize(params, {header.Width, header.Height}, header.Depth / samples, samples);
    params.SetDpiX(DefaultDpiX);
    params.SetDpiY(DefaultDpiY);
    params.TgaXPos = header.X;
    params.TgaYPos = header.Y;
    params.TgaCompressed = header.IsCompressed();
    params.TgaGrayscale = header.MapType != 1 && header.Depth == 8;
    const size_t colorCount = header.MapType == 1 ? std::min<size_t>(header.MapLength, map.Colors.size()) : 0;
    params.LastPalette.assign(map.Colors.begin(), map.Colors.begin() + colorCount);
}

// Gives the stored rows, unpacked. A packet may go on into the next row.
class StoredRows {
public:
    // The buffer holds a row, then what its last packet may give beyond it, then a spare word for
    // Repeat, which may store up to 3 bytes past its length.
    StoredRows(const Header& header, StreamReader& in)
        : in_(in),
          isCompressed_(header.IsCompressed()),
          unit_(PackedRowBytes(1, header.Depth)),
          rowBytes_(PackedRowBytes(header.Width, header.Depth)),
          row_(rowBytes_ + kLongestPacket * unit_ + sizeof(uint32_t)) {}

    // None when the data ends.
    std::optional<ByteView> Next() {
        const ByteView row = isCompressed_ ? Unpack() : in_.TakeAtMost(rowBytes_);
        return row.size() == rowBytes_ ? std::optional(row) : std::nullopt;
    }

private:
    ByteView Unpack() {
        // What the last packet gave too much opens this row. With rows of 4 bytes, a run of 10
        // fills the first and leaves 6; the next call returns 4 of them without reading a packet
        // and leaves 2.
        size_t filled = CopyBytes(ByteView(row_).subspan(rowBytes_, surplus_), row_);
        // At worst each unit is a packet of its own, and the last packet is a full one.
        const ByteView data = in_.Peek(2 * rowBytes_ + kLongestPacket * unit_ + 1);
        ByteReader packets(data);
        // A packet needs its head and at least one unit, so a run cannot lack its unit. Literal
        // data that is cut off leaves the row short, and Next then gives none.
        while (filled < rowBytes_ && packets.Left() > unit_) {
            const uint8_t head = packets.U8();
            // With 3-byte pixels a head of 0x82 means (2 + 1) * 3 = 9 bytes.
            const size_t length = (head % kRunPacket + 1) * unit_;
            if (head < kRunPacket) {
                filled += CopyBytes(packets.TakeAtMost(length), ByteSpan(row_).subspan(filled));
            } else {
                Repeat(packets.Take(unit_), &row_[filled], length);
                filled += length;
            }
        }
        // Peek may show more than this row uses, so only the packets that were read are passed
        // over.
        in_.Skip(data.size() - packets.Left());
        surplus_ = std::max(filled, rowBytes_) - rowBytes_;
        return ByteView(row_).first(filled - surplus_);
    }

    // Whole words move fastest, and each overwrites what the last one left too much.
    static void Repeat(ByteView unit, uint8_t* out, size_t length) {
        uint32_t word = 0;
        for (size_t i = 0; i < unit.size(); ++i) word |= uint32_t{unit[i]} << 8 * i;
        for (size_t i = 0; i < length; i += unit.size()) Store<uint32_t>(out + i, word, ByteOrder::Little);
    }

    StreamReader& in_;
    bool isCompressed_;
    size_t unit_, rowBytes_;
    Bytes row_;
    size_t surplus_ = 0;
};

// `alphas` is empty when none are wanted.
void ConvertRow(const Header& header, const ColorMap& map, ByteView stored, std::span<Bgr> row, ByteSpan alphas) {
    const size_t unit = header.Depth / 8;
    if (header.Depth <= 8) {
        ExpandRow(stored, header.Depth, map.Colors, row);
        for (size_t x = 0; x < alphas.size(); ++x) alphas[x] = map.Alphas[GetPackedValue(stored, x, header.Depth)];
        return;
    }
    if (header.Depth == 24) {
        CopyBytes(stored, ViewAs<uint8_t>(row));
    } else if (header.Depth == 32) {
        DecodePixels(pxRGB32, stored, map.Colors, row);
    } else if (IsGrayWithAlpha(header)) {
        for (size_t x = 0; x < row.size(); ++x) row[x] = MakeGray(stored[x * unit]);
    } else {
        for (size_t x = 0; x < row.size(); ++x) {
            const Bgra color = ColorOf(stored.subspan(x * unit, unit));
            row[x] = {color.B, color.G, color.R};
        }
    }
    // The alpha is the last byte of the pixel: byte 3 of 32-bit colour, byte 1 of 16-bit gray. For
    // other depths above 8 no alphas are asked for.
    for (size_t x = 0; x < alphas.size(); ++x) alphas[x] = stored[x * unit + unit - 1];
}

void CopyBilevelRow(const Header& header, ByteView stored, ByteSpan row) {
    CopyBytes(stored, row);
    // DecodeRows mirrors whole Bgr pixels, which does not work for packed bits. Reading from
    // `stored` keeps the source intact: at width 10, bit 0 comes from bit 9.
    if ((header.Flags & kRightToLeft) == 0) return;
    for (size_t x = 0; x < header.Width; ++x) SetBit(row, x, GetBit(stored, header.Width - 1 - x));
}

void DecodeRows(const Header& header, const ColorMap& map, StreamReader& in, TImageContainer& bitmap,
                TProgressRecord& progress, TAlphaMask* mask) {
    PictureRows rows(bitmap, header.Width, header.Height, header.Depth == 1 ? px1Bit : pxRGB24,
                     (header.Flags & kTopDown) != 0 ? RowOrder::TopDown : RowOrder::BottomUp);
    StoredRows storedRows(header, in);
    rows.DecodeAll(progress, [&](ByteSpan row) {
        const std::optional<ByteView> stored = storedRows.Next();
        if (!stored) return false;
        if (header.Depth == 1) {
            CopyBilevelRow(header, *stored, row);
            return true;
        }
        const ByteSpan alphas = mask != nullptr ? mask->GetRow(rows.Y()).first(header.Width) : ByteSpan();
        ConvertRow(header, map, *stored, ViewAs<Bgr>(row), alphas);
        if ((header.Flags & kRightToLeft) != 0) {
            std::ranges::reverse(ViewAs<Bgr>(row));
            std::ranges::reverse(alphas);
        }
        return true;
    });
}

void DecodeWithAlpha(const Header& header, const ColorMap& map, StreamReader& in, TImageContainer& bitmap,
                     TProgressRecord& progress, std::unique_ptr<TAlphaMask>& mask) {
    StartOpaqueMask(mask, {header.Width, header.Height});
    DecodeRows(header, map, in, bitmap, progress, mask.get());
    mask->Full = false;
    mask->RecomputeBox();
    // Many programs leave the fourth byte zero, and do not mean an invisible picture.
    if (mask->IsEmpty()) mask.reset();
}

}  // namespace

bool IsTGAStream(TStream& stream) {
    const Bytes head = stream.Peek(Header::kSize);
    if (head.size() < Header::kSize) return false;
    const Header header = ParseHeader(ByteReader(head));
    return header.IsKnown() && header.MapType <= 1 && header.Width != 0 && header.Height != 0;
}

void ReadTGAStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options) {
    AbortOnBadData(progress, [&] {
        ReadExtension(stream, stream.GetPosition(), params);
        StreamReader in(stream);
        const Header header = ParseHeader(ByteReader(in.Take(Header::kSize)));
        Require(header.IsKnown(), "not a Targa picture");
        params.TgaImageName = AsText(in.Take(header.IdLength));
        const ColorMap map = ReadColorMap(header, in);
        Describe(header, map, params);
        if (options.Preview) return;

        bitmap.Clear();
        // ReadColorMap does not fill the map for deeper pixels, so they could not be looked up in
        // it.
        Require(header.Kind() != kColorMapped || header.Depth <= 8, "Targa indexes of more than 8 bits");
        RequireSaneSize(header.Width, header.Height);
        RequireDataForSize({header.Width, header.Height}, in.Left());
        const bool hasAlpha = header.Depth == 32 || IsGrayWithAlpha(header) || map.HasAlpha;
        // When the alpha is ignored, the caller's mask is left as it was.
        if (hasAlpha && !options.IgnoreAlpha) return DecodeWithAlpha(header, map, in, bitmap, progress, mask);
        DecodeRows(header, map, in, bitmap, progress, nullptr);
    });
}

}  // namespace velk
