#pragma once

#include <optional>

#include "core/params/format_fields.h"
#include "front/loading/request_file.h"
#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"

namespace velk {

// Camera raw files are decoded at half size.
inline constexpr bool RawHalfSize = true;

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

    // Opened when a loader first asks, and then shared by every loader that the request tries.
    std::optional<RequestFile> Opened;
    RequestFile& File() { return Opened ? *Opened : Opened.emplace(FileName); }
};

}  // namespace velk
