#pragma once

#include <span>

#include "modules/raw/raw_contract.h"
#include "platform/graphics/geometry.h"

namespace velk {

// Balances the greens of an RGBG picture and shrinks it in place, as the table's parameters say.
// A shrink that leaves nothing throws EAbort.
void RawHookPostProcess(TRawHookTable* table, RawPixel** picture, int32_t unused, int32_t width, int32_t height);

// Scales samples 1 and 3 so that they have the same mean.
void EqualizeGreens(std::span<RawPixel> pixels);

enum class DownscaleResult : uint8_t { Done = 0, EmptySize = 1, Failed = 4 };

// Each target pixel is the mean of the source area that it covers.
DownscaleResult DownscaleRaw16(std::span<const RawPixel> source, std::span<RawPixel> target, TSize sourceSize,
                               TSize targetSize);

}  // namespace velk
