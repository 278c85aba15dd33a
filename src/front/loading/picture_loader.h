#pragma once

#include "front/loading/load_request.h"

namespace velk {

// Loads with the picture class that is registered for the name's extension, and through TImageIO when that fails.
bool LoadByPicture(LoadRequest& request);

bool LoadWBMPFile(LoadRequest& request);

}  // namespace velk
