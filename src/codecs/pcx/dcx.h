#pragma once

#include "codecs/reading.h"
#include "core/params/image_params.h"

// Several PCX pictures behind a table of their offsets, as fax programs keep their pages.
namespace velk {

// Both leave the stream's position as it is.
bool IsDcxStream(TStream& stream);
int DcxPageCount(TStream& stream);

// Reads the page nearest to the record's DcxImageIndex.
void ReadDcxStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   ReadOptions options = {});

// Rewrites the stream, which is empty or a DCX file, with the picture inserted at the record's DcxImageIndex.
void WriteDcxStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress);

}  // namespace velk
