#pragma once

#include "codecs/tiff/writing/entry_list.h"
#include "codecs/tiff/writing/page_plan.h"
#include "core/params/progress.h"

// Both write a page's pixels and add the tags that say where they are. After an abort the tags mean nothing.
namespace velk {

void TIFFWriteStrips(TiffEntryList& page, const TiffPagePlan& plan, TProgressRecord& progress);
void TIFFWriteOldJpeg(TiffEntryList& page, const TiffPagePlan& plan, TProgressRecord& progress);

}  // namespace velk
