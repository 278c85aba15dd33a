#pragma once

#include "codecs/tiff/exif_editor.h"
#include "platform/streams/stream.h"

namespace velk {

// Copies a JPEG file whose picture is upright as stored, with an EXIF block that says so and shows it, and whose EXIF
// size follows the picture through the turn that it has just been given, if any. Throws EBadData.
void CopyJpegAsUpright(TStream& source, TStream& destination, const PictureSizes& sizes = {});

}  // namespace velk
