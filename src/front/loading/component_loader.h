#pragma once

#include "front/loading/load_request.h"

namespace velk {

// Loads by content through TImageIO, and stands a JPEG upright. The part of a damaged or cancelled picture that was
// decoded counts as success.
bool LoadWithImageIO(LoadRequest& request);

}  // namespace velk
