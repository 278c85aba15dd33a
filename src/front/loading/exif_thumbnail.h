#pragma once

#include "core/params/image_params.h"
#include "front/loading/load_request.h"

namespace velk {

// Gives the request the thumbnail of a JPEG's header, upright and in the picture's proportions, with the picture's
// full size. False when there is none that can be trusted to show the picture.
bool LoadExifThumbnail(LoadRequest& request, TImageParams& header);

}  // namespace velk
