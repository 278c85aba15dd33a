#pragma once

#include "core/image/image_container.h"

// Resizing one container into another. Except in ResampleToSize, the target already has its size and format.
namespace velk {

// A side of 0 keeps the source's, -1 follows the other in proportion, and any other negative one counts as positive.
void ResampleToSize(TImageContainer& source, TImageContainer& target, int width, int height);
// Turns the source's fully transparent pixels mid-gray first, so that their colour does not bleed.
void ResampleWithAlpha(TImageContainer& source, TImageContainer& target);

// 24-bit and 8-bit gray sources; any other is ignored.
void Resample(const TImageContainer& source, TImageContainer& target);
void ResampleRGB24(const TImageContainer& source, TImageContainer& target);
void ResampleGray8(const TImageContainer& source, TImageContainer& target);

// From 1 bit to 24-bit gray.
void Resample1Bit(const TImageContainer& source, TImageContainer& target);
void Shrink1Bit(const TImageContainer& source, TImageContainer& target);

// Any format, which the target has too.
void ResampleNearest(const TImageContainer& source, TImageContainer& target);

}  // namespace velk
