#include "exhaustion/failing_allocator.h"

#include <cerrno>
#include <cstdlib>
#include <new>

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

// A sanitizer keeps malloc for itself, and in return finds whatever a failure leaks.
#ifndef VELK_SANITIZED

// The C libraries run short of buffers as well. Small blocks are spared, because libtiff does not check all of those.
static bool BufferFails(size_t size) { return size >= 4096 && velk::Fails(); }

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept { return BufferFails(size) ? nullptr : __libc_malloc(size); }
void* calloc(size_t count, size_t size) noexcept {
    return BufferFails(count * size) ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) noexcept { return BufferFails(size) ? nullptr : __libc_realloc(block, size); }
}

#endif
