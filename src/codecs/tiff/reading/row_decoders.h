#pragma once

#include <memory>

#include "codecs/tiff/reading/page_job.h"

namespace velk {

// Gives the rows of one strip or tile, or of one plane of it, as they were before they were compressed.
class TiffRowDecoder {
public:
    virtual ~TiffRowDecoder() = default;

    // Writes the whole row, or returns false when the data has ended. Throws EBadData for data that makes no sense.
    virtual bool TIFFDecodeRow(ByteSpan row) = 0;
};

// Where a block's data lies; a count of 0 is all that follows.
struct CodedRange {
    uint32_t Offset, Count;
};

// For rows of so many pixels. Throws EBadData for a compression that is not coded in rows, or that nothing decodes.
std::unique_ptr<TiffRowDecoder> MakeRowDecoder(PageJob& job, CodedRange range, int width);

}  // namespace velk
