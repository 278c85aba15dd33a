#pragma once

#include "platform/base/text.h"

namespace velk {

// Takes the operation numbers of MyJpegLosslessRotate. A camera's file keeps its date, but for a nudge of two seconds
// that lets caches see the change.
bool JpegLosslessRotateFile(WideView fileName, int operation);

}  // namespace velk
