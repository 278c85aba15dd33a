#pragma once

#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"
#include "platform/streams/stream.h"

// The ways to the system decoder, which stands in for GDI+. None throws: when the module is missing or cannot open the
// file, the result is 0 or false and the bitmap stays as it was.
namespace velk {

// Reads headers only, so it also serves as a quick test whether a file is a picture at all.
int GdipGetFrameCount(WideView fileName);

// An index that the file has no frame for gives the first frame. A stream is read from its start.
bool GdipLoadFrameToBitmap(TStream& file, TBitmap& bitmap, int& frameCount, int frameIndex);
bool GdipLoadFrameToBitmap(WideView fileName, TBitmap& bitmap, int& frameCount, int frameIndex);

bool GdipLoadToBitmap(TStream& file, TBitmap& bitmap);
bool GdipLoadToBitmap(WideView fileName, TBitmap& bitmap);

}  // namespace velk
