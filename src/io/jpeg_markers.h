#pragma once

#include "core/params/image_params.h"

namespace velk {

// Brings the marker list, which the JPEG writer writes as it stands, up to date with the record's resolution, IPTC,
// EXIF and XMP. A block too large for one segment is left out.
void PrepareJpegMarkers(TImageParams& params);

}  // namespace velk
