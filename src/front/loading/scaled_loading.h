#pragma once

#include "front/loading/load_request.h"

namespace velk {

// Loads a picture for showing at the target size, as cheaply as its format allows. The request's Size becomes the
// picture's full size, the same way up as the bitmap.
bool LoadImageScaled(LoadRequest& request, TSize target);

// The strongest JPEG reduction that leaves one side at least as long as the target's.
TScaleCode CalcScaleCode(TSize original, TSize target);

// The picture shrunk into the box. Padded, it lies in the middle of a white bitmap of the box's size.
// Empty when the file does not load.
TBitmap MakeThumbnail(WideView fileName, TSize box, bool padded);

}  // namespace velk
