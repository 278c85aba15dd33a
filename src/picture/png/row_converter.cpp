/*
 * Moves rows of pixels between the sample order of a PNG file and the planes of an image store,
 * which keep colours, low bytes and alpha apart. WithLayout turns the header's colour type and
 * depth into a PixelLayout type, so that the loops in Gather and Scatter are compiled with fixed
 * strides. Decode and Encode are built on these two, while MatchKey compares the file's samples
 * directly. Two-bit samples take a path of their own in Decode.
 */
#include "picture/png/row_converter.h"

#include <functional>

#include "platform/base/vectorized.h"

namespace velk {
namespace {

// A pixel of whole bytes as the file has it. Samples are big-endian, so the high byte of each comes first.
template <size_t ColorCount, bool HasAlpha, size_t SampleSize>
struct PixelLayout {
    static constexpr size_t kColors = ColorCount, kSampleBytes = SampleSize;
    // For 16-bit Rgba the alpha starts at byte 3 * 2 = 6 and a pixel takes 8 bytes. Without alpha,
    // this offset equals the pixel's size.
    static constexpr size_t kAlphaOffset = kColors * kSampleBytes;
    static constexpr size_t kBytes = kAlphaOffset + (HasAlpha ? kSampleBytes : 0);
};

template <size_t SampleSize>
void WithLayoutOfSize(const PngHeader& header, auto run) {
    switch (header.ColorType) {
        case PngColorType::Rgb: return run(PixelLayout<3, false, SampleSize>());
        case PngColorType::Rgba: return run(PixelLayout<3, true, SampleSize>());
        case PngColorType::GrayAlpha: return run(PixelLayout<1, true, SampleSize>());
        default: return run(PixelLayout<1, false, SampleSize>());
    }
}

// Pixels of less than a byte lie the same way in file and store, so their rows count as one pixel for each byte.
void WithLayout(const PngHeader& header, auto run) {
    header.BitDepth == 16 ? WithLayoutOfSize<2>(header, run) : WithLayoutOfSize<1>(header, run);
}

// Takes one byte of each of `Channels` samples out of every pixel. The store has the channels in reverse order.
template <class Layout, size_t Channels>
VELK_VECTORIZED void Gather(const uint8_t* __restrict samples, size_t count, uint8_t* __restrict plane) {
    // With 16-bit Rgb, channel 0 of the plane comes from byte (3 - 1 - 0) * 2 = 4 of the pixel,
    // the high byte of blue. Samples that start one byte later give the low bytes instead.
    for (size_t x = 0; x < count; ++x)
        for (size_t c = 0; c < Channels; ++c)
            plane[x * Channels + c] = samples[x * Layout::kBytes + (Channels - 1 - c) * Layout::kSampleBytes];
}

template <class Layout, size_t Channels>
void Scatter(const uint8_t* __restrict plane, size_t count, uint8_t* __restrict samples, auto convert) {
    for (size_t x = 0; x < count; ++x)
        for (size_t c = 0; c < Channels; ++c)
            samples[x * Layout::kBytes + (Channels - 1 - c) * Layout::kSampleBytes] = convert(plane[x * Channels + c]);
}

void WidenTwoBitSamples(ByteView samples, unsigned scale, ByteSpan cells) {
    // Each half of a byte holds two samples, which move to a half byte each: 0x1B holds 0, 1, 2, 3
    // and becomes 0x01 and 0x23 at scale 1. A scale above 5 would carry from one sample into the
    // other, since 3 * 6 exceeds 15. The cells need two bytes for every byte of samples.
    const auto widen = [scale](unsigned pair) { return static_cast<uint8_t>((pair >> 2 << 4 | (pair & 3)) * scale); };
    for (size_t i = 0; i < samples.size(); ++i) {
        cells[2 * i] = widen(samples[i] >> 4);
        cells[2 * i + 1] = widen(samples[i] & 15);
    }
}

}  // namespace

// The table is kept by address and has to outlive the converter, while the header is copied.
PngRowConverter::PngRowConverter(const PngHeader& header, const TLevelTable& gamma)
    : header_(header), gamma_(header.IsTrueColor() && gamma != kUnchangedLevels ? &gamma : nullptr) {}

void PngRowConverter::Decode(ByteView samples, PngImageStore& store, int y) const {
    if (header_.BitDepth == 2) {
        // Gray levels are stretched to the wider cells, but a palette index must keep its value to
        // find the same entry.
        const unsigned scale = header_.ColorType == PngColorType::Gray ? kTwoBitGrayScale : 1;
        return WidenTwoBitSamples(samples, scale, store.Dib.ScanLine(y));
    }
    WithLayout(header_, [&]<class Layout>(Layout) {
        const size_t count = samples.size() / Layout::kBytes;
        const auto gatherColors = [&](size_t offset, ByteSpan plane) {
            Gather<Layout, Layout::kColors>(&samples[offset], count, plane.data());
            // The row in the store can be longer than this one, so only the bytes just gathered go
            // through the table.
            ApplyGamma(plane.first(count * Layout::kColors));
        };
        gatherColors(0, store.Dib.ScanLine(y));
        // Offset 1 is a low byte only when samples have two bytes, so this plane may exist only
        // for 16-bit pictures. In 8-bit Rgb it would be the green sample.
        if (!store.LowByteData.IsEmpty()) gatherColors(1, store.LowByteData.ScanLine(y));
        if (header_.HasAlpha())
            Gather<Layout, 1>(&samples[Layout::kAlphaOffset], count, store.AlphaData.ScanLine(y).data());
    });
}

void PngRowConverter::MatchKey(ByteView samples, ByteView key, PngImageStore& store, int y) const {
    WithLayout(header_, [&]<class Layout>(Layout) {
        std::array<uint8_t, Layout::kBytes> pixel{};
        // One-byte samples use the low half of each 16-bit key value: the key 00 FF 00 80 00 00
        // becomes FF 80 00. Two-byte samples use the key as it is.
        for (size_t i = 0; i < Layout::kAlphaOffset; ++i) pixel[i] = key[Layout::kSampleBytes == 2 ? i : 2 * i + 1];
        const ByteSpan alpha = store.KeyAlpha.ScanLine(y);
        // The comparison takes in whole samples, before gamma, so a 16-bit pixel that differs from
        // the key in a low byte alone stays opaque. 0 means transparent.
        for (size_t x = 0; x < samples.size() / pixel.size(); ++x)
            alpha[x] = std::memcmp(&samples[x * pixel.size()], pixel.data(), pixel.size()) == 0 ? 0 : 255;
    });
}

void PngRowConverter::Encode(const PngImageStore& store, int y, ByteSpan samples) const {
    WithLayout(header_, [&]<class Layout>(Layout) {
        const size_t count = samples.size() / Layout::kBytes;
        // The table is applied in the same way as in Decode, so to get the file's levels back the
        // converter must be given the inverse table.
        Scatter<Layout, Layout::kColors>(
            store.Dib.ScanLine(y).data(), count, samples.data(),
            [&table = gamma_ ? *gamma_ : kUnchangedLevels](uint8_t level) { return table[level]; });
        if (header_.HasAlpha())
            Scatter<Layout, 1>(store.AlphaData.ScanLine(y).data(), count, &samples[Layout::kAlphaOffset],
                               std::identity());
    });
}

void PngRowConverter::ApplyGamma(ByteSpan samples) const {
    if (gamma_ == nullptr) return;
    const TLevelTable& table = *gamma_;
    for (uint8_t& sample : samples) sample = table[sample];
}

}  // namespace velk
