#pragma once

#include <optional>

#include "modules/raw/raw_contract.h"
#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"

// The pictures of camera raw files.
namespace velk {

enum class RawMode : uint8_t { FullSize = 1, HalfSize = 2 };

// The sensor picture's size, turned as the picture is shown.
std::optional<TSize> GetRawImageSize(WideView fileName);

struct RawPreview {
    TSize Size;  // Its full size, upright.
    // The raw picture's, the same way up as the preview; none when the decoder cannot tell it.
    std::optional<TSize> PictureSize;
};

// Loads the embedded preview upright, reduced no further than to the wanted size.
// A preview that is too small for a wanted width below 500 gives none.
std::optional<RawPreview> LoadRawPreview(TBitmap& bitmap, WideView fileName, TSize wanted);

// Loads the preview where that is nearly as large as a decode, else decodes. Gives the size to report for the file,
// which is not always the bitmap's. A cancel by the host throws EAbort.
std::optional<TSize> LoadRawImage(TBitmap& bitmap, WideView fileName, RawMode mode);

// The progress hook of a decode: asks the host, and throws EAbort when it wants to stop.
void RawProgressBridge(TRawHookTable* table, int32_t stage, int32_t total, int32_t position, int32_t user,
                       const char* text);

}  // namespace velk
