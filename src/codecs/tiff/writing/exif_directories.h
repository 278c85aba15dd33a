#pragma once

#include "codecs/tiff/writing/entry_list.h"
#include "core/params/image_params.h"

namespace velk {

// Adds the descriptive tags that the record holds to a page, and writes its EXIF directory and, where it holds GPS
// tags, its GPS one.
void TIFFWriteEXIF(TiffEntryList& page, const TImageParams& params);
void TIFFWriteGPS(TiffEntryList& page, const TImageParams& params);

}  // namespace velk
