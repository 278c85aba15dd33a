#pragma once

#include "core/image/image_container.h"
#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

enum class TiffWriteMode : uint8_t {
    NewFile,
    // Into the little-endian file in the stream, as page TiffImageIndex or else as the last one.
    Insert,
};

// Writes one page, or only the descriptive tags when there is no bitmap, and gives the number of pages that the file
// then has. Offsets are stream positions, so the file starts at position 0. The record's depth, photometric and
// compression are corrected where they cannot be had. A failure or a cancel sets the abort flag and gives 0.
int WriteTIFFStream(TStream& stream, TiffWriteMode mode, const TImageContainer* bitmap, TImageParams& params,
                    TProgressRecord& progress);

}  // namespace velk
