#pragma once

#include <memory>

#include "modules/raw/camera_file.h"

namespace velk {

// Null for whatever is not a camera raw file that LibRaw knows.
std::unique_ptr<CameraFile> OpenLibRawFile(TStream& file, bool halfSize);

}  // namespace velk
