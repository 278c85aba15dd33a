#include <array>
#include <numeric>

#include "codecs/gif/gif_format.h"
#include "codecs/gif/gif_lzw.h"

// Every string of the table has been output before, so an entry only says where, and a code is decoded by one copy.
namespace velk {
namespace {

using namespace gif;

constexpr unsigned kMostCodeSize = 9;
constexpr uint32_t kLiteralCount = 1 << kMostCodeSize;
constexpr size_t kCopyUnit = 16;

// The sub-blocks' bytes without their lengths, a few thousand at a time.
class CodeBytes {
public:
    explicit CodeBytes(StreamReader& in) : in_(in) {}

    const uint8_t* Data() const { return bytes_.data(); }

    // Drops the first bytes, and tells how many there are after topping up.
    size_t Refill(size_t used) {
        size_ = CopyBytes(ByteView(bytes_).subspan(used, size_ - used), bytes_);
        while (!ended_ && size_ + kLongestSubBlock + sizeof(uint32_t) <= bytes_.size()) {
            const ByteView block = NextSubBlock(in_);
            size_ += CopyBytes(block, ByteSpan(bytes_).subspan(size_));
            ended_ = block.empty();
        }
        return size_;
    }

    void SkipRest() {
        if (!ended_) SkipSubBlocks(in_);
    }

private:
    StreamReader& in_;
    std::array<uint8_t, 4096> bytes_{};
    size_t size_ = 0;
    bool ended_ = false;
};

// Apart from CodeBytes so that it can live in registers.
class CodeReader {
public:
    explicit CodeReader(CodeBytes& bytes) : bytes_(bytes) {}

    bool Has(unsigned bits) {
        if (position_ + bits <= end_) [[likely]]
            return true;
        end_ = bytes_.Refill(position_ / 8) * 8;
        position_ %= 8;
        return position_ + bits <= end_;
    }

    unsigned Take(unsigned bits) {
        const uint32_t word = Load<uint32_t>(bytes_.Data() + position_ / 8, ByteOrder::Little) >> position_ % 8;
        position_ += bits;
        return word & ((1u << bits) - 1);
    }

private:
    CodeBytes& bytes_;
    size_t position_ = 0, end_ = 0;
};

// The literals, followed by the output that the table or an unfinished row still needs.
class History {
public:
    History(TSize size, bool interlaced, const GifRowSink& output)
        : width_(size.Width), rows_(size.Height, interlaced), output_(output) {
        // Each entry is at most one longer than the longest before it.
        constexpr uint64_t kMostInTable = kCodeCount * (kCodeCount + 1) / 2;
        const uint64_t held = std::min(uint64_t{width_} * size.Height, kMostInTable + 2 * uint64_t{width_});
        bytes_ = std::make_unique_for_overwrite<uint8_t[]>(kLiteralCount + held + kCodeCount + kCopyUnit);
        std::iota(Data(), Data() + kLiteralCount, uint8_t{0});
    }

    uint8_t* Data() const { return bytes_.get(); }
    uint32_t RowEnd() const { return rowStart_ + width_; }
    bool WantsMore() const { return rows_.More(); }

    // Hands on the finished rows and reuses the room from `unneeded` on. Tells where the output now ends.
    uint32_t Deliver(uint32_t end, uint32_t unneeded) {
        for (; RowEnd() <= end && rows_.More(); rowStart_ += width_, rows_.Advance())
            output_(rows_.Y(), {Data() + rowStart_, width_});
        if (rowStart_ <= unneeded) return end;
        const uint32_t begun = end - rowStart_;
        std::memmove(Data() + unneeded, Data() + rowStart_, begun);
        rowStart_ = unneeded;
        return rowStart_ + begun;
    }

    void DeliverUnfinishedRow(uint32_t end) {
        if (end > rowStart_) output_(rows_.Y(), {Data() + rowStart_, end - rowStart_});
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t width_, rowStart_ = kLiteralCount;
    RowWalk rows_;
    const GifRowSink& output_;
};

struct Entry {
    uint32_t Start, Length;
};

// Writes up to kCopyUnit bytes too many.
void CopyString(uint8_t* history, Entry string, uint32_t to) {
    size_t done = 0;
    do {
        std::memmove(history + to + done, history + string.Start + done, kCopyUnit);
        done += kCopyUnit;
    } while (done < string.Length);
    // The newest entry ends with the byte that this very copy began with.
    history[to + string.Length - 1] = history[string.Start + string.Length - 1];
}

bool DecodeCodes(CodeReader codes, unsigned codeSize, History& history) {
    const unsigned clearCode = 1u << codeSize, endCode = clearCode + 1;
    std::array<Entry, kCodeCount> table;
    for (uint32_t literal = 0; literal < clearCode; ++literal) table[literal] = {literal, 1};

    uint8_t* const bytes = history.Data();
    unsigned newest = endCode, width = codeSize + 1;
    uint32_t end = kLiteralCount;
    while (codes.Has(width)) {
        unsigned code = codes.Take(width);
        if (code == clearCode) [[unlikely]] {
            newest = endCode;
            width = codeSize + 1;
            end = history.Deliver(end, kLiteralCount);
            continue;
        }
        if (code == endCode || code > newest) [[unlikely]] {
            const bool afterClear = newest == endCode;
            if (code == endCode && !(afterClear && codes.Has(8))) break;
            if (code == endCode || !afterClear) return false;
            code = 0;
        }
        const Entry string = table[code];
        CopyString(bytes, string, end);
        // A full table stays as it is until the next clear code, which may never come.
        if (newest < kCodeCount - 1) {
            table[++newest] = {end, string.Length + 1};
            width += newest >> width;
        }
        end += string.Length;
        if (end >= history.RowEnd()) [[unlikely]] {
            end = history.Deliver(end, table[newest].Start + table[newest].Length);
            if (!history.WantsMore()) return true;
        }
    }
    history.DeliverUnfinishedRow(end);
    return true;
}

}  // namespace

bool GIFLZWDecompress(StreamReader& in, TSize size, bool interlaced, const GifRowSink& output) {
    const int64_t start = in.Position();
    const unsigned codeSize = in.Left() > 0 ? in.U8() : 0;
    if (codeSize >= kLeastCodeSize && codeSize <= kMostCodeSize && !size.IsEmpty()) {
        CodeBytes bytes(in);
        History history(size, interlaced, output);
        if (DecodeCodes(CodeReader(bytes), codeSize, history)) {
            bytes.SkipRest();
            return true;
        }
    }
    in.MoveTo(start);
    return false;
}

}  // namespace velk
