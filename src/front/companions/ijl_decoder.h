#pragma once

#include "modules/ijl/ijl_contract.h"
#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"
#include "platform/system/shared_library.h"

// The second JPEG decoder, for files that the library's own reader or its sniffer gives up on.
namespace velk {

// Empty when the module is not available.
struct IjlBinding {
    SharedLibrary Module;
    decltype(ijlInit)* Init = nullptr;
    decltype(ijlFree)* Free = nullptr;
    decltype(ijlRead)* Read = nullptr;
    decltype(ijlWrite)* Write = nullptr;
    decltype(ijlGetLibVersion)* GetLibVersion = nullptr;
    decltype(ijlErrorStr)* ErrorStr = nullptr;
};

// The system's folder is looked at only when the library's own has no such file, not when that one fails its check.
IjlBinding LoadIJLLibrary(const std::string& ownFolder, const std::string& systemFolder);

enum class IjlResult : int8_t { Failed = -1, Decoded = 0, OneChannel = 1, FourChannels = 4, OtherChannels = 5 };

// Decodes three-channel files only, with each side divided by two to the power of the scale (0 to 3) and rounded up.
IjlResult ReadJpegIJL(TBitmap& bitmap, WideView fileName, int scale);

}  // namespace velk
