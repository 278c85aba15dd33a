#pragma once

#include <memory>

#include "modules/raw/camera_file.h"

namespace velk {

// An X3F file, which LibRaw as Debian builds it does not open; null for any other file. It gives its facts and its
// JPEG preview, which these cameras store at full size, but its sensor data is not decoded.
std::unique_ptr<CameraFile> OpenFoveonFile(TStream& file, bool halfSize);

}  // namespace velk
