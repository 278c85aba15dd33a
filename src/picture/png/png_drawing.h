#pragma once

#include "picture/png/png_picture.h"

namespace velk {

// The picture as it looks on white, as a 24-bit bitmap. The picture may lose its pixels to it.
TBitmap TakeOverWhite(TPngPicture& picture);

}  // namespace velk
