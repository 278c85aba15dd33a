#pragma once

#include <array>
#include <cstdint>

#include "picture/level_table.h"

namespace velk {

enum class TColorSchemeKind : uint8_t {
    schUnknown,
    schIndexed,
    schGray,
    schGrayAlpha,
    schRGB,
    schRGBA,
    schBGR,
    schBGRA,
    schCMY,
    schCMYK,  // Amounts of ink: 0 is none.
    schCIELab,
    schYCbCr,
    schPhotoYCC,
};
using enum TColorSchemeKind;

// How the pixels lie on one side of a conversion.
struct TColorLayout {
    TColorSchemeKind Scheme;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;

    constexpr bool HasAlpha() const { return Scheme == schGrayAlpha || Scheme == schRGBA || Scheme == schBGRA; }
    friend constexpr bool operator==(const TColorLayout&, const TColorLayout&) = default;
};

struct TColorOptionSet {
    bool ApplyGamma = false;     // Target: colours and palette entries pass through the gamma table.
    bool SwapBytes = false;      // Source: 16-bit samples are big-endian.
    bool LabScaledL = false;     // Source: L* runs to 255 instead of 100.
    bool LabUnsignedAB = false;  // Source: a* and b* have 128 added instead of a sign.
};

// What each value of a chroma sample adds to the luma.
struct TChromaTables {
    std::array<int32_t, 256> CrToRed, CbToBlue, CrToGreen, CbToGreen;
};

// All that a row converter needs to know.
struct TColorSettings {
    TColorLayout Source{schRGB}, Target{schBGR};
    TColorOptionSet SourceOptions, TargetOptions;
    TLevelTable GammaTable{};
    TChromaTables Chroma{};
};

// Both values are below 65536.
constexpr uint32_t MulDiv16(uint32_t value, uint32_t factor, uint32_t divisor) { return value * factor / divisor; }

constexpr uint8_t NarrowSample(uint8_t sample) { return sample; }
constexpr uint8_t NarrowSample(uint16_t sample) { return static_cast<uint8_t>(MulDiv16(sample, 255, 65535)); }

}  // namespace velk
