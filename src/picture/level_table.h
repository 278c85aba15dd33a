#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velk {

// What each level of an 8-bit sample becomes.
using TLevelTable = std::array<uint8_t, 256>;

inline constexpr TLevelTable kUnchangedLevels = [] {
    TLevelTable levels{};
    for (size_t level = 0; level < levels.size(); ++level) levels[level] = static_cast<uint8_t>(level);
    return levels;
}();

}  // namespace velk
