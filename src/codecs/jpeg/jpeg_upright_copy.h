#pragma once

#include "platform/streams/stream.h"

namespace velk {

// Copies a JPEG file whose picture is upright as stored, with an EXIF block that says so and shows it.
// Throws EBadData.
void CopyJpegAsUpright(TStream& source, TStream& destination);

}  // namespace velk
