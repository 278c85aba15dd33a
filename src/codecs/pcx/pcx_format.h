#pragma once

#include <cstddef>
#include <cstdint>

namespace velk::pcx {

inline constexpr uint8_t kManufacturer = 10;
inline constexpr size_t kHeaderSize = 128;
inline constexpr size_t kHeaderColors = 16;

// A picture of 256 colours ends with them.
inline constexpr uint8_t kPaletteMark = 0x0C;
inline constexpr size_t kTrailingColors = 256;

// A byte from here up counts the copies of the next one.
inline constexpr uint8_t kRunMark = 0xC0;
inline constexpr size_t kLongestRun = 63;

}  // namespace velk::pcx
