#pragma once

#include <functional>
#include <memory>

#include "core/image/allocators.h"
#include "core/streams/file_store.h"

namespace velk {

// Where a container keeps its rows when no platform bitmap holds them.
class RowStore {
public:
    virtual ~RowStore() = default;
    virtual ByteSpan Row(int y, TAccessFlags access) = 0;
    virtual void ReleaseRows() {}
};

struct RowLayout {
    size_t RowBytes;
    int Height;

    uint64_t Size() const { return uint64_t{RowBytes} * Height; }
};

// Each gives rows of zeros, or null when there is no room.
std::unique_ptr<RowStore> AllocateBlock(RowLayout layout, TAllocatorKind allocator);
std::unique_ptr<RowStore> AllocateFragments(RowLayout layout,
                                            const std::function<MemoryBlock(uint64_t)>& allocate = GlobalAllocZeroed);
std::unique_ptr<RowStore> AllocateTempFile(RowLayout layout);

}  // namespace velk
