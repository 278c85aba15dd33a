/*
 * Turns device-independent bitmaps, bare or in a BMP file, into bitmaps of 24 bits, or of 32 where
 * alpha is kept. Both ways end in Decode, which checks the size against the data, settles the
 * alpha mask, allocates, and has the rows written either from plain storage or by the run-length
 * decoder. The row count that comes back tells it which rows to blank. The stream must stand at
 * the first stored row when Decode gets it.
 */
#include "platform/graphics/dib_decoder.h"

#include "platform/base/vectorized.h"
#include "platform/graphics/data_for_size.h"
#include "platform/graphics/packed_rows.h"
#include "platform/streams/memory_stream.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

// Enough for both headers in their longest form, the masks and 256 colours.
constexpr size_t kLongestBmpHead = 2048;

// Includes the padding at the end of a row, which PackedRowBytes leaves out.
uint64_t StoredRowBytes(const DibHeader& header) { return CalcRowBytes(header.Size.Width, header.BitsPerPixel); }

// Bottom-up data starts with the lowest row: of 3 rows, stored row 0 is picture row 2.
int PictureRow(const DibHeader& header, int storedRow) {
    return header.TopDown ? storedRow : header.Size.Height - 1 - storedRow;
}

// One channel of a pixel, scaled so that its largest value is 255.
class BitField {
public:
    // The masked value is never shifted down, as the scale takes in the mask's position. With mask
    // 0xF800 a masked value of 0x8000 gives 255 * 32768 / 63488 = 131.6, rounded to 132. A zero
    // mask gives 0 for every pixel.
    explicit BitField(uint32_t mask) : mask_(mask), scale_(mask == 0 ? 0 : (uint64_t{255} << kFraction) / mask) {}

    uint8_t Of(uint32_t pixel) const { return static_cast<uint8_t>(((pixel & mask_) * scale_ + kHalf) >> kFraction); }

private:
    // The masked value never exceeds the mask, so the product stays within 255 * 2^55, and adding
    // the half still fits 64 bits.
    static constexpr int kFraction = 55;
    static constexpr uint64_t kHalf = uint64_t{1} << (kFraction - 1);

    uint32_t mask_;
    uint64_t scale_;
};

// Gives `put` the place and the four channels of each pixel of a stored row.
template <size_t PixelBytes>
void SplitFields(ByteView stored, DibMasks masks, auto put) {
    const BitField red(masks.Red), green(masks.Green), blue(masks.Blue), alpha(masks.Alpha);
    for (size_t x = 0; x < stored.size() / PixelBytes; ++x) {
        // Zeros fill the bytes that a 16- or 24-bit pixel lacks, so that four can be loaded in
        // each case.
        std::array<uint8_t, sizeof(uint32_t)> bytes{};
        std::memcpy(bytes.data(), &stored[x * PixelBytes], PixelBytes);
        const auto pixel = Load<uint32_t>(bytes.data(), ByteOrder::Little);
        put(x, Bgra{blue.Of(pixel), green.Of(pixel), red.Of(pixel), alpha.Of(pixel)});
    }
}

void SplitFields(ByteView stored, const DibHeader& header, auto put) {
    switch (header.BitsPerPixel) {
        case 16: return SplitFields<2>(stored, header.Masks, put);
        case 24: return SplitFields<3>(stored, header.Masks, put);
        default: return SplitFields<4>(stored, header.Masks, put);
    }
}

VELK_VECTORIZED void DropFourthBytes(std::span<const Bgra> stored, Bgr* __restrict row) {
    for (size_t x = 0; x < stored.size(); ++x) row[x] = {stored[x].B, stored[x].G, stored[x].R};
}

// The stored row comes without its padding.
void ConvertRow(ByteView stored, const DibHeader& header, std::span<Bgr> row) {
    // Indexed formats come first because ReadDibHeader sets no masks for them. The two cases for
    // plain 24 and 32 bits are shortcuts past the per-channel arithmetic.
    if (header.IsIndexed())
        ExpandRow(stored, header.BitsPerPixel, header.Colors, row);
    else if (header.Masks == kMasks888 && header.BitsPerPixel == 24)
        CopyBytes(stored, ViewAs<uint8_t>(row));
    else if (header.Masks == kMasks888 && header.BitsPerPixel == 32)
        DropFourthBytes(ViewAs<Bgra>(stored), row.data());
    else if (header.Masks.Alpha == 0)
        SplitFields(stored, header, [&](size_t x, Bgra pixel) { row[x] = {pixel.B, pixel.G, pixel.R}; });
    else
        SplitFields(stored, header, [&](size_t x, Bgra pixel) { row[x] = OverWhite(pixel); });
}

// Gives `take` each row that is there, and tells how many they were. The last may lack its padding.
int ForEachStoredRow(const DibHeader& header, StreamReader& in, auto take) {
    const uint64_t pixelBytes = PackedRowBytes(header.Size.Width, header.BitsPerPixel);
    int row = 0;
    for (; row < header.Size.Height; ++row) {
        const ByteView stored = in.TakeAtMost(StoredRowBytes(header));
        // Only missing pixels end the loop. A 24-bit row of 3 pixels is stored in 12 bytes, but 9
        // are enough for the last one.
        if (stored.size() < pixelBytes) break;
        take(stored.first(pixelBytes), PictureRow(header, row));
    }
    return row;
}

// Many writers declare an alpha mask and leave its bits zero; they do not mean an invisible picture.
bool UsesAlpha(const DibHeader& header, TStream& bits) {
    // Puts the stream back on return, since the same bits are decoded afterwards. Being declared
    // before the reader, it is destroyed after it.
    const auto keep = KeepPosition(bits);
    StreamReader in(bits);
    const uint64_t pixelBytes = PackedRowBytes(header.Size.Width, header.BitsPerPixel);
    bool used = false;
    for (int row = 0; row < header.Size.Height && in.Left() > 0 && !used; ++row) {
        ByteReader stored(in.TakeAtMost(StoredRowBytes(header)));
        // The padding must be cut off first: in a 16-bit row of 3 pixels it would pass for a
        // fourth, and stray bits there would count as alpha.
        SplitFields(stored.TakeAtMost(pixelBytes), header, [&](size_t, Bgra pixel) { used |= pixel.A != 0; });
    }
    return used;
}

// RLE8 and RLE4. Pixels that the data passes over take the first colour, and those beyond a row's end are dropped.
class RunLengthDecoder {
public:
    RunLengthDecoder(const DibHeader& header, TBitmap& picture)
        : header_(header), picture_(picture), indexes_(header.Size.Width) {}

    // Tells how many rows the data reached.
    int Decode(StreamReader& in) {
        // Codes come in pairs of bytes, so a single byte left over ends the data.
        while (row_ < header_.Size.Height && in.Left() >= 2) {
            const uint8_t count = in.U8(), value = in.U8();
            if (count > 0)
                Repeat(count, value);
            else
                Escape(value, in);
        }
        // Data that stops inside a row still gives that row. After an end of line x_ is 0, and the
        // untouched row is not counted.
        if (x_ > 0) FinishRows(1);
        return row_;
    }

private:
    void Escape(uint8_t code, StreamReader& in) {
        if (code == kEndOfLine) {
            FinishRows(1);
            x_ = 0;
        } else if (code == kEndOfBitmap) {
            // The remaining rows take the first colour and count as reached, so Decode does not
            // blank them.
            FinishRows(header_.Size.Height);
        } else if (code != kDelta) {
            // Literal runs are padded to 16 bits: 5 pixels of 4 bits need 3 bytes and occupy 4.
            // The whole run is taken even if the row has less room, so that the next code is
            // found.
            const ByteView literal = in.TakeAtMost(CalcRowBytes(code, header_.BitsPerPixel, 16));
            UnpackRow(literal, header_.BitsPerPixel, Advance(code));
        } else if (in.Left() >= 2) {
            // The move right comes before the move down. FinishRows leaves x_ alone, so decoding
            // goes on in the new column of the lower row.
            Advance(in.U8());
            FinishRows(in.U8());
        }
    }

    void Repeat(size_t count, uint8_t value) {
        const ByteSpan run = Advance(count);
        if (header_.BitsPerPixel == 8)
            std::ranges::fill(run, value);
        else
            for (size_t x = 0; x < run.size(); ++x) run[x] = x % 2 == 0 ? value >> 4 : value & 0x0F;
    }

    // Clips the run to the row, so x_ never passes the width and a run too long writes nothing
    // beyond it.
    ByteSpan Advance(size_t count) {
        const ByteSpan passed = ByteSpan(indexes_).subspan(x_, std::min(count, indexes_.size() - x_));
        x_ += passed.size();
        return passed;
    }

    void FinishRows(int count) {
        for (; count > 0 && row_ < header_.Size.Height; --count, ++row_) {
            ExpandRow(indexes_, 8, header_.Colors, picture_.Row(PictureRow(header_, row_)));
            // Clearing the indexes is what gives passed-over pixels of the next row the first
            // colour.
            std::ranges::fill(indexes_, 0);
        }
    }

    const DibHeader& header_;
    TBitmap& picture_;
    Bytes indexes_;
    size_t x_ = 0;
    int row_ = 0;
};

int DecodeRows(const DibHeader& header, TStream& bits, TBitmap& picture) {
    StreamReader in(bits);
    // This decoder writes 24-bit rows only. That holds because Decode keeps 32 bits just for
    // 32-bit data, which is never run-length coded.
    if (header.IsRunLengthCoded()) return RunLengthDecoder(header, picture).Decode(in);
    return ForEachStoredRow(header, in, [&](ByteView stored, int y) {
        if (picture.GetPixelFormat() == pf24bit) return ConvertRow(stored, header, picture.Row(y));
        SplitFields(stored, header, [row = picture.Row<Bgra>(y)](size_t x, Bgra pixel) { row[x] = pixel; });
    });
}

TBitmap Decode(DibHeader header, TStream& bits, DibAlpha alpha) {
    const int height = header.Size.Height;
    Require(header.Size.Width > 0 && height > 0, "bitmap without a size");
    // Comes before the allocation, so that a few bytes cannot claim a huge picture.
    RequireDataForSize(header.Size, bits.Left());

    DibMasks& masks = header.Masks;
    const bool keepAlpha = alpha == DibAlpha::Keep && header.BitsPerPixel == 32;
    // With no alpha declared, the bits that no colour uses are kept as the fourth byte.
    if (keepAlpha && masks.Alpha == 0) masks.Alpha = ~(masks.Red | masks.Green | masks.Blue);
    if (!keepAlpha && masks.Alpha != 0 && !UsesAlpha(header, bits)) masks.Alpha = 0;

    TBitmap picture;
    picture.AllocateForOverwrite(header.Size, keepAlpha ? pf32bit : pf24bit);
    const int rows = DecodeRows(header, bits, picture);
    Require(rows > 0, "bitmap without pixels");
    // Missing rows are at the bottom of a top-down picture and at the top of a bottom-up one. With
    // 7 of 10 rows read, that is rows 7 to 9 or rows 0 to 2.
    picture.BlankRows(header.TopDown ? rows : 0, header.TopDown ? height : height - rows);
    return picture;
}

}  // namespace

TBitmap DecodeDib(const DibHeader& header, ByteView bits, DibAlpha alpha) {
    TMemoryViewStream stream(bits);
    return Decode(header, stream, alpha);
}

TBitmap DecodePackedDib(ByteView dib, LogicalPalette palette) {
    ByteReader in(dib);
    const DibHeader header = ReadDibHeader(in, palette);
    // ReadDibHeader stops behind the colour table, so the rest is the bits.
    return DecodeDib(header, in.Rest());
}

DibHeader ReadBmpHeader(TStream& stream) {
    // Peeking leaves the stream at the start of the file, which the relative seek at the end
    // counts from.
    const Bytes head = stream.Peek(kLongestBmpHead);
    Require(StartsWith(head, kBmpSignature), "not a BMP file");
    // The offset of the bits is the last field of the file header, so after reading it the reader
    // stands at the bitmap header.
    ByteReader in = ByteReader(head).At(kBmpFileHeaderSize - sizeof(uint32_t));
    uint64_t bitsOffset = in.U32LE();
    const uint64_t headerEnd = uint64_t{kBmpFileHeaderSize} + ByteReader(in).U32LE();

    // Where there is room for a colour table, the bits end it, however many colours the header promises.
    if (bitsOffset > headerEnd) in = ByteReader(in.TakeAtMost(bitsOffset - kBmpFileHeaderSize));
    const DibHeader header = ReadDibHeader(in);
    // Some writers leave the offset zero, or forget to count the masks or the colour table in it.
    const bool nothingBetween = !header.IsIndexed() && header.Compression == DibCompression::None;
    // A 40-byte header with masks may give offset 54, where the masks begin; the place where the
    // reader stopped, 66, is used instead.
    if (bitsOffset < headerEnd || (bitsOffset == headerEnd && !nothingBetween)) bitsOffset = head.size() - in.Left();
    stream.Seek(static_cast<int64_t>(bitsOffset), SeekOrigin::Current);
    return header;
}

TBitmap DecodeBmp(TStream& stream) { return Decode(ReadBmpHeader(stream), stream, DibAlpha::OverWhite); }

}  // namespace velk
