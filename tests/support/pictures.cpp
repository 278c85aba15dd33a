/*
 * Makes small pictures for tests, converts them to and from TBitmap, and compares and prints them.
 * Sketch, Gradient and Solid create pixels directly, row by row from the top left; PictureOf and
 * BitmapOf copy them by rows, and Turned uses both around Reorient. LooksLike reports mismatches
 * through the PrintTo overloads, which googletest finds by argument type.
 */
#include "support/pictures.h"

namespace velk {
namespace {

Bgr ColorOfLetter(char letter) {
    // The position in the string is a set of bits: 1 for red, 2 for green, 4 for blue. Y is at 3,
    // so red and green. Other letters become a grey of their character code: 'a' gives 97.
    const size_t channels = std::string_view("KRGYBMCW").find(letter);
    if (channels == std::string_view::npos) return MakeGray(letter);
    return MakeRGB(channels & 1 ? 255 : 0, channels & 2 ? 255 : 0, channels & 4 ? 255 : 0);
}

}  // namespace

void PrintTo(Bgr color, std::ostream* out) {
    *out << "rgb(" << +color.R << ", " << +color.G << ", " << +color.B << ")";
}

void PrintTo(TSize size, std::ostream* out) { *out << size.Width << " x " << size.Height; }

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << testing::PrintToString(picture.Size) << " " << testing::PrintToString(picture.Pixels);
}

Picture Sketch(std::string_view rows) {
    Picture picture{.Size = {.Height = 1 + static_cast<int>(std::ranges::count(rows, '/'))}};
    for (const char letter : rows)
        if (letter != '/') picture.Pixels.push_back(ColorOfLetter(letter));
    // Rows must be equally long, since the width is only the total divided by the rows: "RG/BW"
    // has 4 letters in 2 rows, so it is 2 wide.
    picture.Size.Width = static_cast<int>(picture.Pixels.size()) / picture.Size.Height;
    return picture;
}

// Red grows to the right, green downwards, and blue falls along the diagonal, so a shifted or
// mirrored copy shows. In a 4 by 4 picture the pixel at (2, 1) is 127, 63, 200 - 56 = 144.
Picture Gradient(TSize size) {
    Picture picture{.Size = size};
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x)
            picture.Pixels.push_back(
                MakeRGB(255 * x / size.Width, 255 * y / size.Height, 200 - 150 * (x + y) / (size.Width + size.Height)));
    return picture;
}

Picture Solid(TSize size, Bgr color) { return {size, std::vector(size.Width * size.Height, color)}; }

Picture PictureOf(const TBitmap& bitmap) {
    // An empty bitmap gives an empty picture before its size or section is asked for.
    if (bitmap.IsEmpty()) return {};
    Picture picture = Solid(bitmap.GetSize(), kBlack);
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        bitmap.Section().ReadRow(y, std::span(picture.Pixels).subspan(y * bitmap.GetWidth()));
    return picture;
}

TBitmap BitmapOf(const Picture& picture) {
    TBitmap bitmap(picture.Size, pf24bit);
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        bitmap.Section().WriteRow(y, 0, std::span(picture.Pixels).subspan(y * bitmap.GetWidth()));
    return bitmap;
}

// The turning is done by Reorient itself, so the result suits checks of code that uses it, not of
// Reorient.
Picture Turned(const Picture& picture, Orientation orientation) {
    TBitmap bitmap = BitmapOf(picture);
    Reorient(bitmap, orientation);
    return PictureOf(bitmap);
}

testing::AssertionResult LooksLike(const Picture& actual, const Picture& expected, int tolerance) {
    using testing::PrintToString;
    // Sizes come first, as the loop indexes both pictures by the length of the actual one.
    if (actual.Size != expected.Size)
        return testing::AssertionFailure() << PrintToString(actual.Size) << ", not " << PrintToString(expected.Size);
    for (size_t i = 0; i < actual.Pixels.size(); ++i) {
        const Bgr a = actual.Pixels[i], e = expected.Pixels[i];
        // The tolerance applies to each channel and is inclusive: with 3, 10 against 13 passes and
        // 10 against 14 fails. The first pixel beyond it ends the comparison; index 6 at a width
        // of 4 is reported as (2, 1).
        if (std::max({std::abs(a.B - e.B), std::abs(a.G - e.G), std::abs(a.R - e.R)}) > tolerance)
            return testing::AssertionFailure() << "(" << i % actual.Size.Width << ", " << i / actual.Size.Width
                                               << ") is " << PrintToString(a) << ", not " << PrintToString(e);
    }
    return testing::AssertionSuccess();
}

}  // namespace velk
