/*
 * Adapts the two companion decoders to load requests and reduces their results to success or
 * failure.
 */
#include "front/loading/companion_loaders.h"

#include "front/companions/ijl_decoder.h"
#include "front/raw/raw_loader.h"

namespace velk {

bool LoadWithIjl(LoadRequest& request) {
    // The second decoder takes a file only from its first byte.
    if (!request.File().Content().StartsAsJpeg) return false;
    // Scale code 3 becomes 2, a quarter of each side; codes 0 and 1 both become 0, the full size.
    const int scale = std::max(static_cast<int>(request.Scale) - 1, 0);
    return ReadJpegIJL(request.Bitmap, request.FileName, scale) == IjlResult::Decoded;
}

bool LoadRawBitmap(LoadRequest& request) {
    try {
        const RawMode mode = RawHalfSize ? RawMode::HalfSize : RawMode::FullSize;
        const std::optional<TSize> size = LoadRawImage(request.Bitmap, request.FileName, mode);
        request.Size = size.value_or(TSize());
        return size.has_value();
    } catch (const EAbort&) {
        // Only a stop by the host is caught here; other exceptions go on to the caller.
        request.Cancelled = true;
        return false;
    }
}

}  // namespace velk
