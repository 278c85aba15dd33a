#include "modules/imaging/tiff/row_converter.h"

#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"
#include "platform/graphics/packed_rows.h"

namespace velk::imaging {
namespace {

// Where the samples of one channel lie in a stored row, counted in samples.
struct SampleRun {
    size_t First, Step;
};

// A sample may begin anywhere in a byte, highest bit first.
unsigned PackedSample(ByteView stored, size_t index, unsigned bits) {
    const size_t endBit = (index + 1) * bits, endByte = PackedRowBytes(index + 1, bits);
    unsigned window = 0;
    for (size_t i = index * bits / 8; i < endByte; ++i) window = window << 8 | stored[i];
    return window >> (endByte * 8 - endBit) & ((1u << bits) - 1);
}

// Scales the samples so that the largest becomes `top`.
VELK_VECTORIZED void ReadLevels(ByteView stored, unsigned bits, SampleRun run, unsigned top, ByteSpan levels) {
    const auto fill = [&](auto levelAt) {
        for (size_t x = 0; x < levels.size(); ++x) levels[x] = static_cast<uint8_t>(levelAt(run.First + x * run.Step));
    };
    const unsigned largest = (1u << bits) - 1;
    if (bits == 8)
        fill([&](size_t i) { return stored[i]; });
    else if (bits == 16)  // libtiff has put these in the processor's byte order.
        fill([&](size_t i) { return (Load<uint16_t>(&stored[2 * i], kNativeOrder) + 128) / 257; });
    else
        fill([&](size_t i) { return (PackedSample(stored, i, bits) * top + largest / 2) / largest; });
}

VELK_VECTORIZED void MixRgb(ByteView red, ByteView green, ByteView blue, std::span<Bgr> row) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = MakeRGB(red[x], green[x], blue[x]);
}

VELK_VECTORIZED void MixCmyk(ByteView cyan, ByteView magenta, ByteView yellow, ByteView black, std::span<Bgr> row) {
    for (size_t x = 0; x < row.size(); ++x) {
        const auto light = [paper = 255 - black[x]](uint8_t ink) { return ((255 - ink) * paper + 127) / 255; };
        row[x] = MakeRGB(light(cyan[x]), light(magenta[x]), light(yellow[x]));
    }
}

}  // namespace

void RowConverter::Convert(std::span<const ByteView> stored, std::span<Bgr> row) {
    const unsigned bits = page_.BitsPerSample;
    if (page_.SamplesPerPixel == 1 && bits <= 8 && std::has_single_bit(bits))
        return ExpandRow(stored[0], bits, page_.Colors, row);
    if (page_.Model == ColorModel::Rgb && page_.SamplesPerPixel == 3 && bits == 8 && !page_.Planar)
        return CopyRowSwapRB(row, ViewAs<Bgr>(stored[0]));
    Separate(stored, row.size());
    MixColors(row);
    if (page_.Alpha != AlphaKind::None) ComposeOverWhite(row);
}

void RowConverter::Separate(std::span<const ByteView> stored, size_t width) {
    const unsigned bits = page_.BitsPerSample;
    for (size_t channel = 0; channel < page_.Channels.size(); ++channel) {
        const bool isIndex = channel == 0 && page_.Model == ColorModel::Indexed && bits <= 8;
        const SampleRun run = page_.Planar ? SampleRun{0, 1} : SampleRun{page_.Channels[channel], page_.SamplesPerPixel};
        levels_[channel].resize(width);
        ReadLevels(stored[page_.Planar ? channel : 0], bits, run, isIndex ? (1u << bits) - 1 : 255, levels_[channel]);
    }
}

void RowConverter::MixColors(std::span<Bgr> row) const {
    if (page_.Model == ColorModel::Indexed)
        ExpandRow(levels_[0], 8, page_.Colors, row);
    else if (page_.Model == ColorModel::Rgb)
        MixRgb(levels_[0], levels_[1], levels_[2], row);
    else
        MixCmyk(levels_[0], levels_[1], levels_[2], levels_[3], row);
}

void RowConverter::ComposeOverWhite(std::span<Bgr> row) const {
    const ByteView alpha = levels_[page_.Channels.size() - 1];
    const bool premultiplied = page_.Alpha == AlphaKind::Premultiplied;
    for (size_t x = 0; x < row.size(); ++x) {
        if (alpha[x] == 255) continue;
        const Bgra pixel = {row[x].B, row[x].G, row[x].R, alpha[x]};
        const auto addPaper = [&](uint8_t level) { return ClampByte(level + 255 - pixel.A); };
        row[x] = premultiplied ? Bgr{addPaper(pixel.B), addPaper(pixel.G), addPaper(pixel.R)} : OverWhite(pixel);
    }
}

}  // namespace velk::imaging
