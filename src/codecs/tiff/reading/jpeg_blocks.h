#pragma once

#include "codecs/tiff/reading/page_job.h"

namespace velk {

// A strip or tile that is a JPEG picture of its own, but for the tables that the page may keep for all of them.
void TIFFPlaceJpegBlock(PageJob& job, TiffBlock block, ByteView data);

// Allocates the container itself, since a page of this kind need not state its size.
void TIFFReadOldJpeg(PageJob& job);

}  // namespace velk
