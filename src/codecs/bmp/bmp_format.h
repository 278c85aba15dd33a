#pragma once

#include "core/params/settings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/numbers.h"
#include "platform/graphics/dib_header.h"

// What bitmap files, icons and cursors share.
namespace velk::bmp {

inline constexpr double kCentimetresPerInch = 2.54;

inline int ToDpi(int32_t pixelsPerMetre, int fallback) {
    const int dpi = Round(pixelsPerMetre / 100.0 * kCentimetresPerInch);
    return dpi > 0 ? dpi : fallback;
}

inline int ToPixelsPerMetre(int dpi) { return Round(dpi / kCentimetresPerInch * 100); }

// A picture of one bit shows its own two colours. Black and white, in either order, are those of a 1-bit container,
// which is black at 0; any other pair takes a container that holds colours.
enum class BilevelColors : uint8_t { Other, BlackWhite, WhiteBlack };

// Black where the table ends, as at every other depth (TableOf) and in the system decoder: a table of one colour shows
// that colour and black. The icon reader asks this for each pixel that it hides, so it builds no table.
inline BilevelColors BilevelColorsOf(std::span<const Bgr> colors) {
    const auto entry = [&](size_t index) { return index < colors.size() ? colors[index] : kBlack; };
    if (entry(0) == kBlack && entry(1) == kWhite) return BilevelColors::BlackWhite;
    return entry(0) == kWhite && entry(1) == kBlack ? BilevelColors::WhiteBlack : BilevelColors::Other;
}

// A stored row of black and white into a 1-bit row.
inline void PlaceBilevelRow(ByteView stored, BilevelColors colors, ByteSpan row) {
    CopyBytes(stored, row);
    if (colors == BilevelColors::WhiteBlack) std::ranges::transform(row, row.begin(), std::bit_not());
}

}  // namespace velk::bmp
