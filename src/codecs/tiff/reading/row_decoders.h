#pragma once

#include <memory>

#include "codecs/tiff/reading/page_job.h"

namespace velk {

// Where a block's data lies; a count of 0 is all that follows.
struct CodedRange {
    uint32_t Offset, Count;
};

// Gives the rows of one strip or tile, or of one plane of it, as they were before they were compressed. Both this and
// the decoder throw EBadData: for a compression that nothing decodes, and for data that makes no sense.
std::unique_ptr<TiffStripDecoder> MakeRowDecoder(PageJob& job, CodedRange range, int width);

}  // namespace velk
