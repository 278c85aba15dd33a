#pragma once

#include "codecs/jpeg/jpeg_transform.h"
#include "platform/base/text.h"

namespace velk {

// Transforms a file in place; a failure leaves it as it was. With UpdateExif the transform applies to the picture as a
// load shows it, turned by the orientation that it trusts, and when the two cancel out only the EXIF block changes.
bool JpegLosslessTransformFile(WideView fileName, JpegTransformOptions options);

}  // namespace velk
