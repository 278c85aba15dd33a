#pragma once

#include "core/params/settings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/numbers.h"
#include "platform/graphics/dib_header.h"

// What bitmap files, icons and cursors share.
namespace velk::bmp {

inline int ToDpi(int32_t pixelsPerMetre, int fallback) {
    const int dpi = Round(pixelsPerMetre / 100.0 * 2.54);
    return dpi > 0 ? dpi : fallback;
}

}  // namespace velk::bmp
