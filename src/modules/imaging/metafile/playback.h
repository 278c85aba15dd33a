#pragma once

#include "platform/graphics/bitmap.h"

namespace velk::metafile {

// Draws a WMF or EMF file over what the bitmap holds, stretched over the area. A file that is damaged, or that asks
// for more than a few seconds of work, gives the part drawn until then. False when that is nothing.
bool Play(ByteView file, TBitmap& bitmap, TRect area);

// The picture on white, at its own size or the largest allowed. Throws EBadData when nothing can be drawn.
TBitmap Render(ByteView file);

}  // namespace velk::metafile
