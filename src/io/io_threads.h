#pragma once

#include <functional>
#include <future>
#include <list>
#include <mutex>

#include "core/params/progress.h"

namespace velk {

// The threads on which one TImageIO runs its deferred calls.
class ThreadList {
public:
    explicit ThreadList(TAbortFlag& aborting) : aborting_(aborting) {}

    // An exception that escapes the call sets the abort flag.
    void Start(std::function<void()> call);
    bool HoldsCurrentThread() const;
    // Returns at once on a thread of the list, which would be waiting for itself.
    void Wait(bool setAborting);

private:
    // Joins its thread when it is destroyed.
    using TImageIOThread = std::future<void>;

    // True when none is left.
    bool RemoveFinished();

    TAbortFlag& aborting_;
    std::mutex lock_;
    std::list<TImageIOThread> threads_;
};

}  // namespace velk
