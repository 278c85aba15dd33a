#pragma once

#include "platform/base/byte_reader.h"

namespace velk {

// Unpacks PackBits runs until either side is used up, and tells how many bytes that gave. A run that does not fit is
// cut.
size_t UnpackBits(ByteReader& in, ByteSpan target);

}  // namespace velk
