#pragma once

#include <cstdint>

namespace velk {

// Hosts get these numbers from MyFindFileFormat.
enum class FileFormat : int32_t {
    Unknown = 0,
    Tiff = 1,
    Gif = 2,
    Jpeg = 3,
    Pcx = 4,
    Bmp = 5,
    Icon = 6,
    Cursor = 7,
    Wmf = 9,
    Emf = 10,
    Targa = 11,
    PortableMap = 12,
    Jpeg2000 = 13,
    Jpeg2000CodeStream = 14,
    Dcx = 19,
    RawPixels = 21,
    Photoshop = 24,
};

}  // namespace velk
