#pragma once

#include <memory>

#include "platform/base/bytes.h"

namespace velk {

// Zero-filled memory, or none when it cannot be had. Pages cost nothing until they are touched, so this is also the
// right home for any large buffer.
class MemoryBlock {
public:
    static MemoryBlock FromHeap(uint64_t size);
    // Straight from the system, in huge pages where it grants them: faulting in small ones would take a third of the
    // time that a photograph takes to decode.
    static MemoryBlock FromSystem(uint64_t size);
    // From whichever of the two suits the size. Throws std::bad_alloc.
    static MemoryBlock Allocate(uint64_t size);

    MemoryBlock() = default;

    explicit operator bool() const { return memory_ != nullptr; }
    ByteSpan Span() const { return {memory_.get(), memory_ ? memory_.get_deleter().Size : 0}; }

    // These bytes will not be read again, so the system may have the huge pages that end among them, as long as
    // everything before them has been given up too.
    void GiveUp(size_t start, size_t end);

private:
    struct Release {
        void operator()(uint8_t* memory) const;
        size_t Size;
        bool Mapped;
    };

    MemoryBlock(void* memory, Release release) : memory_(static_cast<uint8_t*>(memory), release) {}

    std::unique_ptr<uint8_t, Release> memory_;
};

enum class MemoryKind : uint8_t { Total, Available };

uint64_t QueryPhysicalMemory(MemoryKind kind);

}  // namespace velk
