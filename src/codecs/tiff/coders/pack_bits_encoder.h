#pragma once

#include "platform/streams/stream.h"

namespace velk {

// Throws EInOutError for a short write.
void PackBitsEncode(ByteView row, TStream& stream);

}  // namespace velk
