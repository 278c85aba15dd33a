#pragma once

#include "codecs/jpeg/jpeg_transform.h"
#include "platform/base/text.h"

namespace velk {

// Transforms a file in place; a failure leaves it as it was. With UpdateExif the transform applies to the picture as
// its EXIF orientation shows it, and when the two cancel out only the EXIF block changes.
bool JpegLosslessTransformFile(WideView fileName, JpegTransformOptions options);

}  // namespace velk
