#pragma once

#include <cstdint>

// What the library and its second JPEG decoder agree on.
namespace velk {

// Zero-filled before ijlInit.
#pragma pack(push, 1)
struct JPEG_CORE_PROPERTIES {  // NOLINT(readability-identifier-naming)
    uint8_t Reserved0[4];
    uint8_t* DIBBytes;  // Blue, green, red.
    int32_t DIBWidth;
    int32_t DIBHeight;  // Negated when the top row comes first in memory.
    int32_t DIBPadBytes;
    int32_t DIBChannels;
    uint8_t Reserved1[8];
    const char* JPGFile;
    uint8_t Reserved2[8];
    int32_t JPGWidth;
    int32_t JPGHeight;
    int32_t JPGChannels;
    uint8_t Reserved3[20016];
};
#pragma pack(pop)

// A reduced size is rounded up.
enum class IjlMode : int32_t { Parameters = 0, Whole = 2, Half = 14, Quarter = 16, Eighth = 18 };

// Failures are negative.
enum class IjlStatus : int32_t {
    Ok = 0,
    BadArgument = -1,
    CannotOpen = -2,
    NotJpeg = -3,
    BadData = -4,
    Unsupported = -5
};

extern "C" {
IjlStatus ijlInit(JPEG_CORE_PROPERTIES* properties);
IjlStatus ijlFree(JPEG_CORE_PROPERTIES* properties);
IjlStatus ijlRead(JPEG_CORE_PROPERTIES* properties, IjlMode mode);
// The module is a decoder: this always gives Unsupported.
IjlStatus ijlWrite(JPEG_CORE_PROPERTIES* properties, int32_t mode);
const char* ijlGetLibVersion();
const char* ijlErrorStr(IjlStatus status);
}

}  // namespace velk
