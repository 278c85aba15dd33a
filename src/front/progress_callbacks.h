#pragma once

#include <velk/image.h>

#include "core/params/progress.h"

// The host's two callbacks. They outlive VelkFree, and may be changed from any thread.
namespace velk {

void StoreProgressCallbacks(VelkRawProgress raw, VelkProgressEvent event, void* data);

// Null and empty when the host has given none.
VelkRawProgress RawProgressFunc();
TImageProgressEvent ViewProgressEvent();

}  // namespace velk
