#pragma once

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/base/memory_watch.h"

namespace velk {

struct Exception : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file says something that cannot be, or ends before it has said it.
struct EBadData : Exception {
    using Exception::Exception;
};

struct EInvalidGraphic : Exception {
    using Exception::Exception;
};

struct ERangeError : Exception {
    using Exception::Exception;
};

struct EInOutError : Exception {
    using Exception::Exception;
};

// Ends an operation that has been called off; there is nothing to tell the user.
struct EAbort : Exception {
    EAbort() : Exception("Operation aborted") {}
};

[[noreturn]] void ThrowBadData(const char* reason);

inline void Require(bool condition, const char* reason) {
    if (!condition) [[unlikely]]
        ThrowBadData(reason);
}

// Runs work whose failure needs no explanation: any exception gives a zero result (false, empty, none).
template <class Work>
std::invoke_result_t<Work> Attempt(Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        MemoryWatch::NoteFailure();
        return std::invoke_result_t<Work>();
    }
}

// The same for work whose failure has a result of its own.
template <class T, class Work>
T AttemptOr(T fallback, Work&& work) noexcept {
    return Attempt([&] { return std::optional<T>(work()); }).value_or(std::move(fallback));
}

}  // namespace velk
