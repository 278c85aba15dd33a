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

}  // namespace velk::bmp
