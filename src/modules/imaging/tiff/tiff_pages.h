#pragma once

#include "platform/graphics/bitmap.h"

namespace velk::imaging {

bool IsTiff(ByteView head);
int CountTiffPages(TStream& stream);

// Upright and over white. Damaged strips and tiles are left white; a page with nothing else throws EBadData.
TBitmap LoadTiffPage(TStream& stream, int index);

}  // namespace velk::imaging
