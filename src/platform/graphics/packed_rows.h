#pragma once

#include "platform/base/bytes.h"
#include "platform/graphics/color.h"

// Rows of 1, 2, 4 or 8 bits a pixel, the leftmost pixel in a byte's highest bits.
namespace velk {

constexpr uint64_t PackedRowBytes(uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 7) / 8; }

inline uint8_t GetPackedValue(ByteView row, size_t x, unsigned bits) {
    return row[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1u << bits) - 1);
}

inline void SetPackedValue(ByteSpan row, size_t x, unsigned bits, unsigned value) {
    const unsigned shift = 8 - bits - x * bits % 8, mask = ((1u << bits) - 1) << shift;
    uint8_t& byte = row[x * bits / 8];
    byte = static_cast<uint8_t>((byte & ~mask) | (value << shift & mask));
}

// These convert as many pixels as both rows hold.
void ExpandRow(ByteView packed, unsigned bits, const ColorTable& palette, std::span<Bgr> row);
void UnpackRow(ByteView packed, unsigned bits, ByteSpan values);
// From three bytes a pixel in the other order; the two rows may be the same.
void CopyRowSwapRB(std::span<Bgr> target, std::span<const Bgr> source);

}  // namespace velk
