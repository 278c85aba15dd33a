#pragma once

#include "picture/color/color_settings.h"
#include "platform/base/bytes.h"

namespace velk {

inline constexpr uint8_t kAllPixels = 0xFF;

struct TConversionRow {
    // One view of interleaved samples, or one for each plane in the order of the scheme.
    std::span<const ByteView> Sources;
    ByteSpan Target;
    size_t Count;
    // Bit 7 stands for the first of every eight pixels. Those with a clear bit are not in the source and stay as they
    // are in the target.
    uint8_t Mask = kAllPixels;

    bool Includes(size_t x) const { return (Mask << x % 8 & 0x80) != 0; }
    size_t SourceCount() const {
        return Count / 8 * std::popcount(Mask) + std::popcount(static_cast<uint8_t>(Mask >> (8 - Count % 8)));
    }
    // A row that is shorter than its count is the caller's mistake: these throw ERangeError.
    const uint8_t* CheckedSource(size_t index, uint64_t bytes) const;
    uint8_t* CheckedTarget(uint64_t bytes) const;
};

// A converter that meets a sample size which it has no form for writes nothing.
using RowConverterFunction = void(const TColorSettings& settings, const TConversionRow& row);
using TRowConverter = RowConverterFunction*;

// Samples of 8 or 16 bits. Alpha is copied when both sides have it, and otherwise left as it is.
RowConverterFunction ConvertRGBToRGB, ConvertRGBToBGR, ConvertBGRToRGB, ConvertBGRToBGR;
RowConverterFunction ConvertCMYKToRGB, ConvertCMYKToBGR;
RowConverterFunction ConvertLabToRGB, ConvertLabToBGR;
RowConverterFunction ConvertYCbCrToRGB, ConvertYCbCrToBGR;
// The two kinds of luma and chroma differ in their tables only.
inline constexpr TRowConverter ConvertPhotoYCCToRGB = ConvertYCbCrToRGB;
inline constexpr TRowConverter ConvertPhotoYCCToBGR = ConvertYCbCrToBGR;

// One sample a pixel, scaled to the range of the target.
RowConverterFunction ConvertGray;
RowConverterFunction ConvertIndexed, ConvertIndexed16To16, ConvertIndexed16ToN, ConvertIndexedNTo16;

}  // namespace velk
