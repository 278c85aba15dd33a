#include "exhaustion/failing_allocator.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string_view>

namespace velk {
namespace {

constinit thread_local int64_t untilFailure = -1;

bool Fails() {
    if (untilFailure < 0 || untilFailure-- != 0) return false;
    errno = ENOMEM;
    return true;
}

}  // namespace

FailingAllocation::FailingAllocation(int64_t number) { untilFailure = number; }
FailingAllocation::~FailingAllocation() { untilFailure = -1; }
bool FailingAllocation::WasReached() { return untilFailure < 0; }

}  // namespace velk

#ifdef VELK_SANITIZED

// The sanitizer keeps malloc for itself, and in return finds whatever a failure leaks.
void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return velk::Fails() ? nullptr : std::malloc(size);
}
void* operator new(size_t size) {
    void* block = operator new(size, std::nothrow);
    return block != nullptr ? block : throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t /*size*/) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, size_t /*size*/) noexcept { std::free(block); }

#else

namespace {

// libtiff 4.5 follows a null pointer when it has no memory for a tag, and takes no allocator that could prevent it.
bool FailsFor(const void* caller) {
    Dl_info library{};
    return velk::Fails() &&
           (dladdr(caller, &library) == 0 || !std::string_view(library.dli_fname).ends_with("libtiff.so.6"));
}

}  // namespace

// Beneath operator new, so that the C libraries run short as well.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept { return FailsFor(__builtin_return_address(0)) ? nullptr : __libc_malloc(size); }
void* calloc(size_t count, size_t size) noexcept {
    return FailsFor(__builtin_return_address(0)) ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) noexcept {
    return FailsFor(__builtin_return_address(0)) ? nullptr : __libc_realloc(block, size);
}
}

#endif
