#pragma once

#include "platform/system/memory.h"

// Each gives zero-filled memory that frees itself, or none when it cannot be had.
namespace velk {

enum class TAllocatorKind : uint8_t { akGetMem, akGlobalAlloc, akTagged };
using enum TAllocatorKind;

inline MemoryBlock TryGetMem(uint64_t size) { return MemoryBlock::FromHeap(size); }
inline MemoryBlock GlobalAllocZeroed(uint64_t size) { return MemoryBlock::FromSystem(size); }

// Small blocks come from the heap and large ones from the system.
inline MemoryBlock TaggedAlloc(uint64_t size) {
    constexpr uint64_t kSmallestGlobalBlock = 1 << 20;
    MemoryBlock block = size < kSmallestGlobalBlock ? TryGetMem(size) : MemoryBlock();
    return block ? std::move(block) : GlobalAllocZeroed(size);
}

inline MemoryBlock AllocateWith(TAllocatorKind kind, uint64_t size) {
    return kind == akGetMem ? TryGetMem(size) : kind == akGlobalAlloc ? GlobalAllocZeroed(size) : TaggedAlloc(size);
}

}  // namespace velk
