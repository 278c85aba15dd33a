#pragma once

#include "platform/base/bytes.h"

namespace velk {

class TImageParams;

enum class RowKind : uint8_t {
    Rgb = 0,
    Bgr = 1,
    InvertedCmyk = 2,
    CieLab = 4,
    Gray = 5,
    Rgb48 = 6,
    Rgb48Swapped = 7,  // The high byte of each word comes first.
    YCbCr = 8,
};

// Converts `count` pixels, or as many as both rows hold. One of the two kinds is Bgr; a pair that has no conversion
// writes nothing. The record, which may be null, is for conversions that use its colour profile.
void DefaultConvertColor(ByteView source, RowKind sourceKind, ByteSpan target, RowKind targetKind, size_t count,
                         const TImageParams* params = nullptr);

// The codecs convert through this.
inline constexpr auto* ConvertColorProc = &DefaultConvertColor;

// Profiles are carried along, never applied.
inline constexpr bool ColorManagementOn = false;

}  // namespace velk
