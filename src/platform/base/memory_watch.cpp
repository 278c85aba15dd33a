#include "platform/base/memory_watch.h"

#include <cerrno>
#include <utility>

namespace velk {
namespace {

// Not allocated on first use, as a loaded library's thread variables otherwise are: failing at that ends the process.
[[gnu::tls_model("initial-exec")]] constinit thread_local MemoryWatch* innermost = nullptr;

}  // namespace

MemoryWatch::MemoryWatch() : outer_(std::exchange(innermost, this)) { errno = 0; }

MemoryWatch::~MemoryWatch() {
    innermost = outer_;
    errno = 0;
}

// Every allocator leaves this trace, whatever its caller has made of the failure since.
void MemoryWatch::NoteFailure() noexcept {
    if (innermost != nullptr && errno == ENOMEM) innermost->ranShort_ = true;
}

bool MemoryWatch::RanShort() noexcept { return innermost != nullptr && innermost->ranShort_; }

}  // namespace velk
