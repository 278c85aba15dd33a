#pragma once

#include "platform/graphics/dib_section.h"
#include "platform/graphics/packed_rows.h"

namespace velk {

enum class TPixelFormatKind : uint8_t {
    pxNoFormat,
    px1Bit,  // 0 is black and 1 is white.
    px8Palette,
    px8Gray,  // Also every alpha plane, where 255 is opaque.
    px16Gray,
    pxRGB24,   // Bgr
    px32f,     // Gray from 0.0 to 1.0.
    pxCMYK,    // Cmyk
    pxRGB48,   // Rgb48
    pxCIELab,  // Lab
    pxRGB32,   // Bgra, whose fourth byte is no part of the colour.
};
using enum TPixelFormatKind;

constexpr unsigned BitsPerPixelOf(TPixelFormatKind format) {
    constexpr unsigned kBits[] = {0, 1, 8, 8, 16, 24, 32, 32, 48, 24, 32};
    return kBits[static_cast<size_t>(format)];
}

constexpr unsigned ChannelCountOf(TPixelFormatKind format) {
    constexpr unsigned kChannels[] = {0, 1, 1, 1, 1, 3, 1, 4, 3, 3, 4};
    return kChannels[static_cast<size_t>(format)];
}

constexpr unsigned BitsOfTBitmapFormat(TPixelFormat format) {
    return format == pfDevice ? 0 : format == pf15bit ? 15 : StoredBitsOf(format);
}

constexpr uint64_t TBitmapRowBytes(int width, TPixelFormat format) {
    return CalcRowBytes(width, format == pfDevice ? 0 : StoredBitsOf(format));
}

// What a row's pixels look like, and back. The row holds at least as many pixels as the span.
void DecodePixels(TPixelFormatKind format, ByteView row, const ColorTable& palette, std::span<Bgr> pixels);
// A palette row cannot be written without choosing a palette, so this leaves it alone.
void EncodePixels(TPixelFormatKind format, std::span<const Bgr> pixels, ByteSpan row);

// Copies one stored pixel between two rows of the same format.
inline void CopyPixel(unsigned bitsPerPixel, ByteView source, size_t sourceX, ByteSpan target, size_t targetX) {
    if (bitsPerPixel == 1) return SetPackedValue(target, targetX, 1, GetPackedValue(source, sourceX, 1));
    const size_t size = bitsPerPixel / 8;
    for (size_t i = 0; i < size; ++i) target[targetX * size + i] = source[sourceX * size + i];
}

}  // namespace velk
