/*
 * Turns one stored row at a time into 24-bit pixels. Convert tries two direct routes first, a
 * table expansion and a plain channel swap. Other rows are unpacked channel by channel into
 * levels_, mixed into colours and, where the page has alpha, blended with white. That order
 * matters: mixing and blending both read the levels that Separate has just written, and the blend
 * changes the mixed row in place.
 */
#include "modules/imaging/tiff/row_converter.h"

#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"
#include "platform/graphics/packed_rows.h"

namespace velk::imaging {
namespace {

using Levels = std::span<const uint16_t>;

// Inks are multiplied with each other, which would double the error of rounding them to 8 bits first.
constexpr unsigned kFullInk = UINT16_MAX;

// Where the samples of one channel lie in a stored row, counted in samples.
struct SampleRun {
    size_t First, Step;
};

// A sample may begin anywhere in a byte, highest bit first.
unsigned PackedSample(ByteView stored, size_t index, unsigned bits) {
    // With 12 bits, sample 0 ends at bit 12, so bytes 0 and 1 are gathered and shifted right by 4.
    // Sample 1 takes bytes 1 and 2 unshifted, and the mask removes the four bits that belong to
    // sample 0.
    const size_t endBit = (index + 1) * bits, endByte = PackedRowBytes(index + 1, bits);
    unsigned window = 0;
    for (size_t i = index * bits / 8; i < endByte; ++i) window = window << 8 | stored[i];
    return window >> (endByte * 8 - endBit) & ((1u << bits) - 1);
}

// Scales the samples so that the largest becomes `top`.
VELK_VECTORIZED void ReadLevels(ByteView stored, unsigned bits, SampleRun run, unsigned top,
                                std::span<uint16_t> levels) {
    // Adding half of `largest` rounds to nearest: a 10-bit 512 with a top of 255 gives 131071 /
    // 1023 = 128, where plain division would give 127. Even 65535 * 65535 plus the half still fits
    // 32 unsigned bits.
    const auto fill = [&](unsigned largest, auto sampleAt) {
        for (size_t x = 0; x < levels.size(); ++x)
            levels[x] = static_cast<uint16_t>((sampleAt(run.First + x * run.Step) * top + largest / 2) / largest);
    };
    if (bits == 8)
        fill(UINT8_MAX, [&](size_t i) { return stored[i]; });
    else if (bits == 16)  // libtiff has put these in the processor's byte order.
        fill(UINT16_MAX, [&](size_t i) { return Load<uint16_t>(&stored[2 * i], kNativeOrder); });
    else
        fill((1u << bits) - 1, [&](size_t i) { return PackedSample(stored, i, bits); });
}

unsigned TopLevelOf(const PageLayout& page, size_t channel) {
    // Alpha must be tested first: ComposeOverWhite expects 0 to 255 whatever range the colours
    // have.
    if (page.Alpha != AlphaKind::None && channel == page.Channels.size() - 1) return UINT8_MAX;
    // Samples of up to 8 bits keep their value as table index; wider ones shrink to 0 to 255.
    if (page.Model == ColorModel::Indexed) return (1u << std::min(page.BitsPerSample, 8u)) - 1;
    return page.Model == ColorModel::Cmyk ? kFullInk : UINT8_MAX;
}

VELK_VECTORIZED void MixRgb(Levels red, Levels green, Levels blue, std::span<Bgr> row) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = MakeRGB(red[x], green[x], blue[x]);
}

VELK_VECTORIZED void MixCmyk(Levels cyan, Levels magenta, Levels yellow, Levels black, std::span<Bgr> row) {
    // The product of two full 16-bit factors divided by this is 255. No cyan with black at 32768
    // gives 32767 / 257, so level 127.
    constexpr unsigned kOneLevel = kFullInk * (kFullInk / UINT8_MAX);
    for (size_t x = 0; x < row.size(); ++x) {
        const auto light = [&](uint16_t ink) { return (kFullInk - ink) * (kFullInk - black[x]) / kOneLevel; };
        row[x] = MakeRGB(light(cyan[x]), light(magenta[x]), light(yellow[x]));
    }
}

}  // namespace

void RowConverter::Convert(std::span<const ByteView> stored, std::span<Bgr> row) {
    const unsigned bits = page_.BitsPerSample;
    if (page_.SamplesPerPixel == 1 && bits <= 8 && std::has_single_bit(bits))
        return ExpandRow(stored[0], bits, page_.Colors, row);
    // The bytes lie in the order R, G, B but are viewed as Bgr, hence the swap.
    if (page_.Model == ColorModel::Rgb && page_.SamplesPerPixel == 3 && bits == 8 && !page_.Planar)
        return CopyRowSwapRB(row, ViewAs<Bgr>(stored[0]));
    Separate(stored, row.size());
    MixColors(row);
    if (page_.Alpha != AlphaKind::None) ComposeOverWhite(row);
}

void RowConverter::Separate(std::span<const ByteView> stored, size_t width) {
    for (size_t channel = 0; channel < page_.Channels.size(); ++channel) {
        // A planar row holds a single channel, so its samples are adjacent; otherwise the next
        // pixel's sample is SamplesPerPixel further on.
        const SampleRun run =
            page_.Planar ? SampleRun{0, 1} : SampleRun{page_.Channels[channel], page_.SamplesPerPixel};
        levels_[channel].resize(width);
        ReadLevels(stored[page_.Planar ? channel : 0], page_.BitsPerSample, run, TopLevelOf(page_, channel),
                   levels_[channel]);
    }
}

void RowConverter::MixColors(std::span<Bgr> row) const {
    // The last branch takes whatever is neither Indexed nor Rgb, so pages of model Other must not
    // come here.
    if (page_.Model == ColorModel::Indexed)
        std::ranges::transform(levels_[0], row.begin(), [&](uint16_t index) { return page_.Colors[index]; });
    else if (page_.Model == ColorModel::Rgb)
        MixRgb(levels_[0], levels_[1], levels_[2], row);
    else
        MixCmyk(levels_[0], levels_[1], levels_[2], levels_[3], row);
}

void RowConverter::ComposeOverWhite(std::span<Bgr> row) const {
    const Levels alpha = levels_[page_.Channels.size() - 1];
    const bool premultiplied = page_.Alpha == AlphaKind::Premultiplied;
    for (size_t x = 0; x < row.size(); ++x) {
        if (alpha[x] == 255) continue;
        const Bgra pixel = {row[x].B, row[x].G, row[x].R, static_cast<uint8_t>(alpha[x])};
        // Premultiplied colour only lacks the white that shines through: level 100 at alpha 128
        // becomes 227. The clamp catches levels above their alpha, such as 200 at 100, which would
        // reach 355.
        const auto addPaper = [&](uint8_t level) { return ClampByte(level + 255 - pixel.A); };
        row[x] = premultiplied ? Bgr{addPaper(pixel.B), addPaper(pixel.G), addPaper(pixel.R)} : OverWhite(pixel);
    }
}

}  // namespace velk::imaging
