/*
 * Runs each call through its own future, kept in a list under a lock, and drops the finished ones
 * at the next Start or while Wait polls.
 */
#include "io/io_threads.h"

#include <thread>

namespace velk {
namespace {

using namespace std::chrono_literals;

thread_local const ThreadList* listOfThisThread = nullptr;

}  // namespace

void ThreadList::Start(std::function<void()> call) {
    RemoveFinished();
    const std::scoped_lock hold(lock_);
    threads_.push_back(std::async(std::launch::async, [this, call = std::move(call)] {
        listOfThisThread = this;
        try {
            call();
        } catch (...) {
            // Nothing asks the future for its result, so the exception would otherwise go
            // unnoticed.
            aborting_ = true;
        }
    }));
}

bool ThreadList::HoldsCurrentThread() const { return listOfThisThread == this; }

void ThreadList::Wait(bool setAborting) {
    while (true) {
        // Again and again, because a call that has yet to begin will clear the flag.
        if (setAborting) aborting_ = true;
        if (HoldsCurrentThread() || RemoveFinished()) return;
        std::this_thread::sleep_for(1ms);
    }
}

bool ThreadList::RemoveFinished() {
    const std::scoped_lock hold(lock_);
    // A ready future has finished its call, so destroying it here does not hold the lock for long.
    threads_.remove_if([](const TImageIOThread& thread) { return thread.wait_for(0s) == std::future_status::ready; });
    return threads_.empty();
}

}  // namespace velk
