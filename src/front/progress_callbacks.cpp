#include "front/progress_callbacks.h"

#include <mutex>

namespace velk {
namespace {

struct Callbacks {
    VelkRawProgress Raw = nullptr;
    VelkProgressEvent Event = nullptr;
    void* Data = nullptr;
};

// Not the library's lock: changing the callbacks must not wait for a load to end. It is held while a callback runs,
// though, so that a change from another thread waits for that callback to return, after which the host may free what
// the old one used. Recursive, because a callback may change the callbacks, or load a file that reports to it again.
// Reports come only from requests that hold the library's lock, so that lock is always taken first.
std::recursive_mutex callbacksLock;
constinit Callbacks callbacks;

}  // namespace

void StoreProgressCallbacks(VelkRawProgress raw, VelkProgressEvent event, void* data) {
    const std::scoped_lock hold(callbacksLock);
    callbacks = {.Raw = raw, .Event = event, .Data = data};
}

void ReportViewProgress(void* sender, int percent, bool& cancel) {
    const std::scoped_lock hold(callbacksLock);
    const Callbacks current = callbacks;
    if (current.Event != nullptr) current.Event(current.Data, sender, percent, &cancel);
}

bool RawProgressAsksToStop(int32_t position, int32_t total) {
    const std::scoped_lock hold(callbacksLock);
    const VelkRawProgress current = callbacks.Raw;
    return current != nullptr && current(position, total);
}

}  // namespace velk
