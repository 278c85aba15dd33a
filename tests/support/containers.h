#pragma once

#include "core/image/image_container.h"
#include "support/pictures.h"

namespace velk {

Picture PictureOf(const TImageContainer& container);
// The alpha plane as grays; empty when there is none.
Picture AlphaOf(const TImageContainer& container);

void Paint(TImageContainer& container, const Picture& picture, TPixelFormatKind format = pxRGB24);

}  // namespace velk
