#pragma once

#include "codecs/reading.h"
#include "core/image/alpha_mask.h"

namespace velk {

struct TiffReadOptions {
    // Fill the parameter record, and allocate no pixels.
    bool Preview = false;
    // Offsets count from the stream's position, and not from its start.
    bool AtStreamPos = true;
    bool IgnoreAlpha = false;
    // The page is an EXIF thumbnail: it must be small, and need not state its size.
    bool ThumbnailMode = false;
};

// Reads the page that the record's TiffImageIndex names, and tells how many pages there are. Asking for a page that is
// not there reads nothing and is no failure. A mask is made when the page has alpha and the caller gave none.
int ReadTIFFStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, const TiffReadOptions& options = {});

}  // namespace velk
