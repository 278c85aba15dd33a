#pragma once

#include "codecs/tiff/reading/page_job.h"

// Both fill a container that has the page's size, and throw EBadData for a layout that nothing decodes.
namespace velk {

void TIFFReadStrips(PageJob& job);

// All of them, or only the record's TiffTileIndex.
void TIFFReadTiles(PageJob& job);

}  // namespace velk
