#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/orientation.h"

namespace velk {

void PrintTo(Bgr color, std::ostream* out);
void PrintTo(TSize size, std::ostream* out);

// A picture as a plain value, for comparing what any decoder gives.
struct Picture {
    TSize Size;
    std::vector<Bgr> Pixels;

    Bgr At(int x, int y) const { return Pixels.at(y * Size.Width + x); }
    friend bool operator==(const Picture&, const Picture&) = default;
};

void PrintTo(const Picture& picture, std::ostream* out);

// Rows of letters separated by slashes: K is black, W white, R, G, B, C, M and Y the pure colours, and any other
// character the gray of its code.
Picture Sketch(std::string_view rows);
// Smooth enough for lossy formats, and different in every direction and channel.
Picture Gradient(TSize size);
Picture Solid(TSize size, Bgr color);

Picture PictureOf(const TBitmap& bitmap);
TBitmap BitmapOf(const Picture& picture);
// Moved as a stored picture of that orientation has to be to stand upright.
Picture Turned(const Picture& picture, Orientation orientation);

// The same size, and no sample further off than the tolerance.
testing::AssertionResult LooksLike(const Picture& actual, const Picture& expected, int tolerance);

}  // namespace velk
