#pragma once

#include "platform/streams/stream.h"

// Both look from the stream's position, and leave it where it is.
namespace velk {

bool IsTIFFStream(TStream& stream);

// A camera's sensor data in a TIFF structure.
bool IsRawTIFFStream(TStream& stream);

}  // namespace velk
