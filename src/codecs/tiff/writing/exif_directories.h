#pragma once

#include "codecs/tiff/writing/entry_list.h"
#include "core/params/image_params.h"

namespace velk {

// Adds the record's descriptive tags to a page, writes its EXIF directory and, where it has a version, its GPS one.
void TIFFWriteEXIF(TiffEntryList& page, const TImageParams& params);
void TIFFWriteGPS(TiffEntryList& page, const TImageParams& params);

}  // namespace velk
