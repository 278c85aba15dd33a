/*
 * Hands out zero-filled memory, either from calloc or from an anonymous mapping aligned to 2 MiB,
 * and gives it back the way it was obtained. Allocate picks the source by size and turns a failure
 * into an exception, where the two sources return an empty block. The deleter kept beside the
 * pointer holds the size and the origin, and Span, GiveUp and the release all depend on it.
 */
#include "platform/system/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace velk {
namespace {

constexpr size_t kHugePage = 2 << 20;
constexpr uint64_t kLargestBlock = PTRDIFF_MAX / 2;

// The sanitizers watch the bounds of heap blocks only.
#ifdef VELK_SANITIZED
constexpr bool kMayMap = false;
#else
constexpr bool kMayMap = true;
#endif

constexpr size_t RoundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

MemoryBlock MemoryBlock::FromHeap(uint64_t size) {
    if (size > kLargestBlock) return {};
    // calloc may return null for zero bytes, which would look like a failure, so one byte is
    // requested while Size stays 0.
    return {std::calloc(std::max<size_t>(size, 1), 1), {.Size = size, .Mapped = false}};
}

MemoryBlock MemoryBlock::FromSystem(uint64_t size) {
    if (!kMayMap || size == 0 || size > kLargestBlock) return FromHeap(size);
    const size_t length = RoundUp(size, sysconf(_SC_PAGESIZE));
    void* mapping = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return {};

    // Only aligned ranges get huge pages, so map more than needed and cut off both ends.
    const auto address = reinterpret_cast<uintptr_t>(mapping);
    // A mapping that starts 0x1000 past a boundary has a lead of 0x1FF000, which leaves 0x1000 to
    // cut at the end. The lead is less than a huge page, so the cut at the end is not empty.
    const size_t lead = RoundUp(address, kHugePage) - address;
    uint8_t* start = static_cast<uint8_t*>(mapping) + lead;
    if (lead != 0) munmap(mapping, lead);
    munmap(start + length, kHugePage - lead);
    madvise(start, length, MADV_HUGEPAGE);
    return {start, {.Size = size, .Mapped = true}};
}

MemoryBlock MemoryBlock::Allocate(uint64_t size) {
    MemoryBlock block = size < kHugePage ? FromHeap(size) : FromSystem(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void MemoryBlock::GiveUp(size_t start, size_t end) {
    // Both ends round down: giving up 3 to 5 MiB drops the range from 2 to 4 MiB.
    const size_t firstPage = start / kHugePage, endPage = end / kHugePage;
    if (memory_.get_deleter().Mapped && firstPage < endPage)
        madvise(memory_.get() + firstPage * kHugePage, (endPage - firstPage) * kHugePage, MADV_DONTNEED);
}

void MemoryBlock::Release::operator()(uint8_t* memory) const {
    if (Mapped) {
        // Size is not rounded to pages, but munmap removes any page that the range touches.
        munmap(memory, Size);
    } else {
        std::free(memory);
    }
}

uint64_t QueryPhysicalMemory(MemoryKind kind) {
    const long pages = sysconf(kind == MemoryKind::Total ? _SC_PHYS_PAGES : _SC_AVPHYS_PAGES);
    return pages > 0 ? static_cast<uint64_t>(pages) * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace velk
