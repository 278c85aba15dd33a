/*
 * Converts between the library's image containers and the plain pictures that tests compare, going
 * through RGB rows.
 */
#include "support/containers.h"

namespace velk {

Picture PictureOf(const TImageContainer& container) {
    // An empty container gives a default picture, which is how a refused load shows up in
    // comparisons.
    if (container.IsEmpty()) return {};
    Picture picture{.Size = container.GetSize()};
    std::vector<Bgr> buffer;
    for (int y = 0; y < container.GetHeight(); ++y)
        std::ranges::copy(container.RowAsRGB(y, buffer), std::back_inserter(picture.Pixels));
    return picture;
}

Picture AlphaOf(const TImageContainer& container) {
    return container.HasAlpha() ? PictureOf(*container.GetAlphaPlane()) : Picture();
}

void Paint(TImageContainer& container, const Picture& picture, TPixelFormatKind format) {
    TBitmap bitmap = BitmapOf(picture);
    // The bitmap goes in first, so that the pixel format is applied to its content.
    container.Assign(bitmap);
    container.SetPixelFormat(format);
}

}  // namespace velk
