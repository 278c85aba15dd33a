#pragma once

#include <optional>

#include "platform/base/text.h"

// The shooting data of camera raw files.
namespace velk {

struct RawExifInfo {
    std::string Maker, Model;
    double ExposureTime;  // Seconds.
    double FNumber;
    double FocalLength;  // Millimetres.
    int Iso;
};

// None for whatever is not a readable camera raw file.
std::optional<RawExifInfo> GetRawExifInfo(WideView fileName);

// Seven lines of label=value, or empty.
WideString BuildRawExifSummary(WideView fileName);

std::string ShutterText(double seconds);

}  // namespace velk
