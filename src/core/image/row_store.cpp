/*
 * Keeps rows in one aligned memory block, in several equal memory fragments or in a temporary file
 * mapped one row at a time. Each factory function gets its memory or file first and returns null
 * if that fails. Callers name a row by y alone: a block lays rows out bottom-up, while fragments
 * and the file put row 0 first.
 */
#include "core/image/row_store.h"

#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr size_t kBlockAlignment = 64;
constexpr int kFewestFragments = 4;
constexpr uint64_t kSmallestFragment = 10 << 20;

class BlockStore final : public RowStore {
public:
    BlockStore(RowLayout layout, MemoryBlock block) : layout_(layout), block_(std::move(block)) {
        const auto address = reinterpret_cast<uintptr_t>(block_.Span().data());
        // Skips to the next multiple of 64, such as 48 bytes on from address 4112. The skip is at
        // most 63, which the spare bytes from AllocateBlock cover.
        alignedBits_ = block_.Span().subspan(-address % kBlockAlignment, layout.Size());
    }

    ByteSpan Row(int y, TAccessFlags /*access*/) override {
        return alignedBits_.subspan((layout_.Height - 1 - y) * layout_.RowBytes, layout_.RowBytes);
    }

private:
    RowLayout layout_;
    MemoryBlock block_;
    ByteSpan alignedBits_;
};

class FragmentStore final : public RowStore {
public:
    FragmentStore(RowLayout fragment, std::vector<MemoryBlock> blocks)
        : fragment_(fragment), blocks_(std::move(blocks)) {}

    ByteSpan Row(int y, TAccessFlags /*access*/) override {
        // With 250 rows to a fragment, row 600 is row 100 of block 2.
        const ByteSpan block = blocks_[y / fragment_.Height].Span();
        return block.subspan(y % fragment_.Height * fragment_.RowBytes, fragment_.RowBytes);
    }

private:
    RowLayout fragment_;
    std::vector<MemoryBlock> blocks_;
};

class TempFileStore final : public RowStore {
public:
    explicit TempFileStore(RowLayout layout) : rowBytes_(layout.RowBytes) { file_.OpenTempFile("IMG", layout.Size()); }

    bool IsOpen() const { return file_.IsOpen(); }

    ByteSpan Row(int y, TAccessFlags access) override {
        // Unmapping first keeps one row mapped at a time, so the span from an earlier call ends
        // here.
        ReleaseRows();
        return file_.MapWindow(access, rowBytes_, static_cast<int64_t>(y * rowBytes_));
    }
    void ReleaseRows() override { file_.UnmapAll(); }

private:
    size_t rowBytes_;
    TFileStore file_;
};

}  // namespace

std::unique_ptr<RowStore> AllocateBlock(RowLayout layout, TAllocatorKind allocator) {
    MemoryBlock block = AllocateWith(allocator, layout.Size() + 2 * kBlockAlignment);
    return block ? std::make_unique<BlockStore>(layout, std::move(block)) : nullptr;
}

std::unique_ptr<RowStore> AllocateFragments(RowLayout layout, const std::function<MemoryBlock(uint64_t)>& allocate) {
    // Each piece might be granted, since the system promises more than it has.
    if (layout.Size() > QueryPhysicalMemory(MemoryKind::Total)) return nullptr;
    for (int64_t count = kFewestFragments;; count *= 2) {
        // Rounded up so that the pieces cover the height: 1001 rows in 4 pieces take 251 each.
        const RowLayout fragment{layout.RowBytes, static_cast<int>(DivideRoundingUp<int64_t>(layout.Height, count))};
        if (count > kFewestFragments && (count >= layout.Height || fragment.Size() < kSmallestFragment)) return nullptr;

        std::vector<MemoryBlock> blocks;
        // A refusal ends the round, and its blocks are freed before the next round asks for twice
        // as many pieces of about half the size.
        while (MemoryBlock block = allocate(fragment.Size())) {
            blocks.push_back(std::move(block));
            if (std::ssize(blocks) == count) return std::make_unique<FragmentStore>(fragment, std::move(blocks));
        }
    }
}

std::unique_ptr<RowStore> AllocateTempFile(RowLayout layout) {
    auto store = std::make_unique<TempFileStore>(layout);
    return store->IsOpen() ? std::move(store) : nullptr;
}

}  // namespace velk
