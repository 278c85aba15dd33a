#pragma once

#include "front/loading/load_request.h"

// The loaders that go through the two companion modules.
namespace velk {

bool LoadWithIjl(LoadRequest& request);
bool LoadRawBitmap(LoadRequest& request);

}  // namespace velk
