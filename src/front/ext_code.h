#pragma once

#include <cstdint>

#include "platform/base/text.h"

namespace velk {

// What a file's name says it is.
enum class TExtCode : uint8_t {
    Unknown,
    Bmp,
    Gif,
    Jpeg,
    Png,
    Targa,
    Pcx,
    Tiff,
    Cursor,
    PortableMap,
    Wbmp,
    Dcx,
    CameraRaw,
    Sgi,
    PhotoCd,
    Photoshop,
    PaintShopPro,
    Wmf,
    Emf,
    Icon,
    Flash,
};

TExtCode GetExtCode(WideView fileName);

// Many cameras' raw files are TIFF inside, and some are named so.
constexpr bool MayBeCameraRaw(TExtCode code) { return code == TExtCode::Tiff || code == TExtCode::CameraRaw; }

}  // namespace velk
