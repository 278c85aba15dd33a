#pragma once

#include "core/params/file_format.h"
#include "platform/base/text.h"
#include "platform/streams/stream.h"

namespace velk {

// By content alone. Neither throws, and the stream's position stays.
FileFormat FindStreamFormat(TStream& stream);
FileFormat FindFileFormat(WideView fileName);

}  // namespace velk
