#pragma once

#include <velk/image.h>

// The host's two callbacks. They outlive VelkFree, and may be changed from any thread, from inside one of them too.
// Every report calls the pair that is set at that moment, so once StoreProgressCallbacks returns, the callbacks that
// it replaced are never called again and the host may free their data.
namespace velk {

void StoreProgressCallbacks(VelkRawProgress raw, VelkProgressEvent event, void* data);

// Passes a report of the library's own readers to the host's event, when one is set.
void ReportViewProgress(void* sender, int percent, bool& cancel);
// Whether the host's raw progress function, when one is set, asks the decoding to stop.
bool RawProgressAsksToStop(int32_t position, int32_t total);

}  // namespace velk
