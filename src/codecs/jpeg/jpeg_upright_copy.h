#pragma once

#include "platform/streams/stream.h"

namespace velk {

// Copies a JPEG file whose picture is upright as stored, with an EXIF block that says so and shows it, and that gives
// its size turned when the picture has just been turned a quarter. Throws EBadData.
void CopyJpegAsUpright(TStream& source, TStream& destination, bool sidesSwapped = false);

}  // namespace velk
