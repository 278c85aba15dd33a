#pragma once

#include "codecs/tiff/reading/tiff_vars.h"
#include "core/params/image_params.h"

namespace velk {

// Puts all that a page's tags say into the record, with those of its EXIF and GPS directories.
void DescribeTIFFPage(const TTIFFDirectory& page, const TTIFFVars& vars, TImageParams& params);

}  // namespace velk
