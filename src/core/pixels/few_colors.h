#pragma once

#include <memory>
#include <optional>

#include "core/image/image_container.h"

namespace velk {

struct TwoColorBitmap {
    std::unique_ptr<TImageContainer> Bits;
    Bgr ColorA;  // Bit 0, the darker one.
    Bgr ColorB;
};

// None unless the image has exactly two colours.
std::optional<TwoColorBitmap> ConvertToTwoColorBitmap(const TImageContainer& image);

// By the sum of the channels' differences; the first of equals.
int NearestPaletteIndex(std::span<const Bgr> palette, Bgr color);

void InvertWords(TImageContainer& image);

}  // namespace velk
