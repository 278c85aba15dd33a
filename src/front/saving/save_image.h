#pragma once

#include "front/saving/save_request.h"

namespace velk {

// In the format that the name's extension selects. True only when the whole file was written; otherwise a file of
// that name keeps its content.
bool SaveImageFile(const SaveRequest& request);

}  // namespace velk
