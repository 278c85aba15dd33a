/*
 * Keeps a bitmap's pixels in one block of memory and converts them to and from 24-bit colour a row
 * at a time. The constructor fixes the format and the row size, and each later conversion chooses
 * its branch by the stored bits of that format. Indexed pixels go through the colour table, by
 * lookup when read and by a nearest-colour search when written, so SetColors changes how stored
 * indexes look without touching them.
 */
#include "platform/graphics/dib_section.h"

#include "platform/base/errors.h"
#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

// IsEmpty has to come first: it rules out a zero divisor and negative sizes. Dividing the limit,
// rather than multiplying the size, keeps the check itself from overflowing.
MemoryBlock AllocateRows(TSize size, uint64_t rowBytes) {
    if (size.IsEmpty() || rowBytes > kMaxPictureBytes / size.Height) throw ERangeError("Bitmap size out of range");
    return MemoryBlock::Allocate(rowBytes * size.Height);
}

// Black comes first and white last in each.
constexpr ColorTable DefaultColors(TPixelFormat format) {
    if (format == pf1bit) return GrayRamp(2);
    ColorTable colors{};
    if (format == pf4bit) {
        for (int i = 0; i < 16; ++i) {
            const int level = i < 8 ? 128 : 255;
            colors[i] = MakeRGB((i & 1) * level, (i >> 1 & 1) * level, (i >> 2 & 1) * level);
        }
        // The loop leaves a second black here, since the low three bits of 8 are 0; light grey
        // replaces it.
        colors[8] = MakeGray(192);
    } else {
        // Three bits of red, three of green, two of blue: index 224 splits into 7, 0, 0 and gives
        // pure red.
        for (int i = 0; i < 256; ++i) colors[i] = MakeRGB((i >> 5) * 255 / 7, (i >> 2 & 7) * 255 / 7, (i & 3) * 85);
    }
    return colors;
}

// Fills the low bits with a copy of the high ones, so that the full range is reached: 31 in 5 bits
// becomes 248 | 7 = 255. `bits` must be 4 to 8, or a shift would be negative.
constexpr uint8_t Widen(unsigned value, int bits) {
    value &= (1u << bits) - 1;
    return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
}

constexpr Bgr FromWord(unsigned word, int greenBits) {
    return MakeRGB(Widen(word >> (5 + greenBits), 5), Widen(word >> 5, greenBits), Widen(word, 5));
}

constexpr uint16_t ToWord(Bgr color, int greenBits) {
    return static_cast<uint16_t>(color.R >> 3 << (5 + greenBits) | color.G >> (8 - greenBits) << 5 | color.B >> 3);
}

// Both 15-bit and 16-bit formats are stored in 16 bits, so only the format itself tells them
// apart.
constexpr int GreenBitsOf(TPixelFormat format) { return format == pf16bit ? 6 : 5; }

}  // namespace

DibSection::DibSection(TSize size, TPixelFormat format)
    : size_(size),
      format_(format),
      rowBytes_(CalcRowBytes(size.Width, StoredBitsOf(format))),
      memory_(AllocateRows(size, rowBytes_)),
      colors_(StoredBitsOf(format) <= 8 ? DefaultColors(format) : ColorTable{}) {}

std::span<const Bgr> DibSection::Colors() const {
    const unsigned bits = StoredBitsOf(format_);
    return std::span(colors_).first(bits <= 8 ? 1u << bits : 0);
}

// A short list leaves the remaining entries as they were; surplus colours are ignored.
void DibSection::SetColors(std::span<const Bgr> colors) {
    std::copy_n(colors.begin(), std::min(colors.size(), Colors().size()), colors_.begin());
}

void DibSection::ReadRow(int y, std::span<Bgr> pixels) const {
    const ByteView row = Row(y);
    pixels = pixels.first(std::min<size_t>(pixels.size(), size_.Width));
    switch (const unsigned bits = StoredBitsOf(format_)) {
        case 16:
            std::ranges::transform(ViewAs<uint16_t>(row).first(pixels.size()), pixels.begin(),
                                   [&](uint16_t word) { return FromWord(word, GreenBitsOf(format_)); });
            break;
        case 24: CopyBytes(row, ViewAs<uint8_t>(pixels)); break;
        case 32:
            std::ranges::transform(ViewAs<Bgra>(row).first(pixels.size()), pixels.begin(),
                                   [](Bgra pixel) { return MakeRGB(pixel.R, pixel.G, pixel.B); });
            break;
        default: ExpandRow(row, bits, colors_, pixels);
    }
}

// `firstX` must lie within 0 to the width, because the room left of it is compared as an unsigned
// number.
void DibSection::WriteRow(int y, int firstX, std::span<const Bgr> pixels) {
    const ByteSpan row = Row(y);
    pixels = pixels.first(std::min<size_t>(pixels.size(), size_.Width - firstX));
    switch (const unsigned bits = StoredBitsOf(format_)) {
        case 16:
            std::ranges::transform(pixels, ViewAs<uint16_t>(row).begin() + firstX,
                                   [&](Bgr color) { return ToWord(color, GreenBitsOf(format_)); });
            break;
        case 24: std::ranges::copy(pixels, ViewAs<Bgr>(row).begin() + firstX); break;
        case 32:
            std::ranges::transform(pixels, ViewAs<Bgra>(row).begin() + firstX, [](Bgr color) {
                return Bgra{color.B, color.G, color.R, 0};
            });
            break;
        default:
            uint8_t index = 0;
            for (size_t x = 0; x < pixels.size(); ++x) {
                // The search visits the whole table, so a run of equal pixels does it once.
                if (x == 0 || pixels[x] != pixels[x - 1]) index = NearestColorIndex(Colors(), pixels[x]);
                SetPackedValue(row, firstX + x, bits, index);
            }
    }
}

void DibSection::FillRows(int first, int end, Bgr color) {
    if (first >= end) return;
    const std::vector<Bgr> run(std::min(size_.Width, 4096), color);
    // WriteRow cuts the last run: at width 10000 the third starts at 8192 and keeps 1808 pixels.
    // `x` is 64-bit because it may step past the largest int.
    for (int64_t x = 0; x < size_.Width; x += std::ssize(run)) WriteRow(first, static_cast<int>(x), run);
    for (int y = first + 1; y < end; ++y) CopyBytes(Row(first), Row(y));
}

uint8_t NearestColorIndex(std::span<const Bgr> colors, Bgr color) {
    const auto square = [](int value) { return value * value; };
    const auto nearest = std::ranges::min_element(colors, {}, [&](Bgr entry) {
        return square(entry.B - color.B) + square(entry.G - color.G) + square(entry.R - color.R);
    });
    return static_cast<uint8_t>(nearest - colors.begin());
}

}  // namespace velk
