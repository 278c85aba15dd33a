#pragma once

#include "platform/streams/stream.h"

// Both leave the stream where it is.
namespace velk {

// Placeable or plain, but not of the type that says it lives on a disk.
bool IsWMFStream(TStream& stream);
bool IsEMFStream(TStream& stream);

}  // namespace velk
