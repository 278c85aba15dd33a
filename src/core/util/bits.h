#pragma once

#include <array>
#include <bit>

#include "platform/graphics/packed_rows.h"

namespace velk {

// Pixel n of a 1-bit row is bit 7 - n % 8 of byte n / 8.
inline bool GetBit(ByteView row, size_t index) { return GetPackedValue(row, index, 1) != 0; }
inline void SetBit(ByteSpan row, size_t index, bool value) { SetPackedValue(row, index, 1, value); }

// Every other bit of the target keeps its value. The run is cut short where either row ends.
void CopyBits(ByteSpan target, ByteView source, int64_t targetOffset, int64_t sourceOffset, int64_t count);

// The length of the lowest run of set bits.
constexpr int BitfieldWidth(uint32_t mask) { return mask == 0 ? 0 : std::countr_one(mask >> std::countr_zero(mask)); }

// The number of bits that so many values need; -1 for none.
constexpr int BitfieldEnd(uint32_t mask) { return mask == 0 ? -1 : static_cast<int>(std::bit_width(mask - 1)); }

constexpr uint32_t ReverseBitsOfDword(uint32_t value) {
    value = SwapBytes(value);
    value = (value & 0x55555555) << 1 | (value >> 1 & 0x55555555);
    value = (value & 0x33333333) << 2 | (value >> 2 & 0x33333333);
    return (value & 0x0F0F0F0F) << 4 | (value >> 4 & 0x0F0F0F0F);
}

constexpr uint8_t ReverseBitsOfByte(uint8_t value) { return ReverseBitsOfDword(value) >> 24; }

constexpr uint16_t SwapBytes16(uint16_t value) { return SwapBytes(value); }
constexpr uint32_t SwapBytes32(uint32_t value) { return SwapBytes(value); }
constexpr uint16_t SwapIf16(uint16_t value, bool swap) { return swap ? SwapBytes16(value) : value; }
constexpr uint32_t SwapIf32(uint32_t value, bool swap) { return swap ? SwapBytes32(value) : value; }

}  // namespace velk
