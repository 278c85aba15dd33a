#pragma once

#include "core/params/image_params.h"
#include "front/loading/load_request.h"

namespace velk {

// Loads by content through TImageIO, and stands a JPEG upright. The part of a damaged or cancelled picture that was
// decoded counts as success.
bool LoadWithImageIO(LoadRequest& request);

// The orientation to turn a JPEG by. One whose EXIF data is of another size has been edited, and is probably upright.
int TrustedOrientation(const TImageParams& params);

}  // namespace velk
