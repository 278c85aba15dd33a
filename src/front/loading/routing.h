#pragma once

#include "front/loading/load_request.h"

namespace velk {

// Loads a whole picture as 24 bits, with the reader that its content calls for, and else the one that its name does.
// A failure leaves the bitmap empty.
bool LoadImageFile(LoadRequest& request);

}  // namespace velk
