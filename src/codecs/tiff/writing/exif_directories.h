#pragma once

#include "codecs/tiff/writing/entry_list.h"
#include "core/params/image_params.h"

namespace velk {

// How the EXIF size of the picture is stored. EXIF allows a SHORT or a LONG; libtiff takes only a LONG, while the
// EXIF blocks of JPEG files have always had the SHORT where it fits.
enum class ExifSizeType : uint8_t { ShortWhereItFits, Long };

// Adds the descriptive tags that the record holds to a page, and writes its EXIF directory and, where it holds GPS
// tags, its GPS one.
void TIFFWriteEXIF(TiffEntryList& page, const TImageParams& params, ExifSizeType sizes);
void TIFFWriteGPS(TiffEntryList& page, const TImageParams& params);

}  // namespace velk
