#pragma once

#include "core/params/image_params.h"

namespace velk {

// Brings the marker list, which the JPEG writer writes as it stands, up to date with the record's resolution, IPTC,
// EXIF and XMP, and leaves out what only the picture that it was read with could show. A block too large for one
// segment is left out.
void PrepareJpegMarkers(TImageParams& params);

}  // namespace velk
