#pragma once

#include <optional>

#include "core/params/format_fields.h"
#include "front/ext_code.h"
#include "io/sniffer.h"
#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"

namespace velk {

// Camera raw files are decoded at half size.
inline constexpr bool RawHalfSize = true;
// JPEG pictures are turned as their EXIF data says.
inline constexpr bool AutoRotateByExif = true;

// What a file is, by its name and by its first bytes.
struct FileIdentity {
    TExtCode ExtCode = TExtCode::Unknown;
    TContent Content;
};

inline FileIdentity Identify(WideView fileName) { return {GetExtCode(fileName), IdentifyFile(fileName)}; }

struct LoadRequest {
    TBitmap& Bitmap;
    WideView FileName;
    int PageIndex = 0;
    // Only JPEG can be decoded at a smaller size.
    TScaleCode Scale = TScaleCode::Full;

    // Set by the loaders that know it, and to 0 by a failure.
    int PageCount = 1;
    // The size to report, which the bitmap may fall short of.
    TSize Size;
    // The host has stopped a camera-raw decode, so no other loader is tried.
    bool Cancelled = false;

    // Found once for all the loaders that a request tries.
    std::optional<FileIdentity> Identified;
    const FileIdentity& Identity() { return Identified ? *Identified : Identified.emplace(Identify(FileName)); }
};

}  // namespace velk
