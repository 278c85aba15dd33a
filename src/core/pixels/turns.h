#pragma once

#include "core/image/image_container.h"

// Mirrors and quarter turns of any pixel format. In-place operations move the alpha plane too. All throw
// std::bad_alloc.
namespace velk {

enum class FlipDirection : uint8_t { Horizontal, Vertical };

void FlipImage(TImageContainer& image, FlipDirection direction);

// Clockwise, and counter-clockwise.
void RotateImage90(const TImageContainer& source, TImageContainer& target);
void RotateImage270(const TImageContainer& source, TImageContainer& target);

// By the quarter turn nearest to the angle, in degrees counter-clockwise. No corner is uncovered, so there is nothing
// to smooth and no background to show.
void RotateImage(TImageContainer& image, double angle);
inline void RotateImage1Bit(TImageContainer& image, double angle) { RotateImage(image, angle); }

// Stands the image upright; values outside 2 to 8 change nothing.
void ApplyExifOrientation(TImageContainer& image, int orientation);

}  // namespace velk
