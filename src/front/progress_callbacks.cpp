#include "front/progress_callbacks.h"

#include <mutex>

namespace velk {
namespace {

struct Callbacks {
    VelkRawProgress Raw = nullptr;
    VelkProgressEvent Event = nullptr;
    void* Data = nullptr;
};

// Not the library's lock: changing the callbacks must not wait for a load to end.
constinit std::mutex callbacksLock;
constinit Callbacks callbacks;

Callbacks CurrentCallbacks() {
    const std::scoped_lock hold(callbacksLock);
    return callbacks;
}

}  // namespace

void StoreProgressCallbacks(VelkRawProgress raw, VelkProgressEvent event, void* data) {
    const std::scoped_lock hold(callbacksLock);
    callbacks = {.Raw = raw, .Event = event, .Data = data};
}

VelkRawProgress RawProgressFunc() { return CurrentCallbacks().Raw; }

TImageProgressEvent ViewProgressEvent() {
    const Callbacks current = CurrentCallbacks();
    if (current.Event == nullptr) return {};
    return [event = current.Event, data = current.Data](void* sender, int percent, bool& cancel) {
        event(data, sender, percent, &cancel);
    };
}

}  // namespace velk
