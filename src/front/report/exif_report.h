#pragma once

#include <optional>

#include "platform/base/text.h"

namespace velk {

// Each is a hemisphere's letter followed by decimal degrees.
struct GpsPosition {
    std::string Latitude, Longitude;
};

struct ExifReport {
    // Lines of label=value; empty for a file that names no camera.
    WideString Text;
    std::optional<GpsPosition> Position;
};

// Both read the file's header only.
bool HasJpegExif(WideView fileName);
ExifReport BuildExifReport(WideView fileName);

}  // namespace velk
