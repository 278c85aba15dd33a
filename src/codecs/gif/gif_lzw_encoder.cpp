#include <array>
#include <optional>

#include "codecs/gif/gif_format.h"
#include "codecs/gif/gif_lzw.h"

namespace velk {
namespace {

using namespace gif;

// Packs codes, lowest bit first, into sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(TStream& stream) : stream_(stream) {}

    void Put(unsigned code, unsigned width) {
        bits_ |= code << bitCount_;
        bitCount_ += width;
        Store<uint32_t>(&packed_[size_], bits_, ByteOrder::Little);
        size_ += bitCount_ / 8;
        bits_ >>= bitCount_ / 8 * 8;
        bitCount_ %= 8;
        if (size_ >= kBatch) WriteSubBlocks(kBatch);
    }

    void Finish() {
        if (bitCount_ > 0) Put(0, 8 - bitCount_);
        WriteSubBlocks(size_);
        stream_.WriteBuffer(Bytes{0});
    }

private:
    // One byte short of the longest that the format allows, as this writer's files have always had them.
    static constexpr size_t kSubBlockSize = kLongestSubBlock - 1, kBatch = 256 * kSubBlockSize;

    void WriteSubBlocks(size_t count) {
        ByteWriter blocks;
        AppendSubBlocks(blocks, ByteView(packed_).first(count), kSubBlockSize);
        stream_.WriteBuffer(blocks.View());
        size_ = CopyBytes(ByteView(packed_).subspan(count, size_ - count), packed_);
    }

    TStream& stream_;
    Bytes packed_ = Bytes(kBatch + sizeof(uint32_t));
    size_t size_ = 0;
    uint32_t bits_ = 0;
    unsigned bitCount_ = 0;
};

// The open hash table of compress(1). Its probing also stops at a key of 0, which then loses its entry; the codes that
// are written depend on that.
class StringTable {
public:
    static constexpr int32_t KeyOf(int prefix, int pixel) { return pixel << kWidestCode | prefix; }

    void Clear() { keys_.fill(kEmpty); }

    // Where the string is, or where it is to go.
    int SlotOf(int prefix, int pixel) const {
        const int32_t key = KeyOf(prefix, pixel);
        int slot = pixel << kHashShift ^ prefix;
        if (keys_[slot] == key || keys_[slot] == kEmpty) return slot;
        const int step = slot == 0 ? 1 : kSize - slot;
        do {
            slot += slot < step ? kSize - step : -step;
        } while (keys_[slot] != key && keys_[slot] > 0);
        return slot;
    }

    bool Holds(int slot, int32_t key) const { return keys_[slot] == key; }
    int CodeAt(int slot) const { return codes_[slot]; }
    void Add(int slot, int32_t key, unsigned code) {
        keys_[slot] = key;
        codes_[slot] = static_cast<uint16_t>(code);
    }

private:
    static constexpr int kSize = 5003, kHashShift = 4, kEmpty = -1;

    std::array<int32_t, kSize> keys_{};
    std::array<uint16_t, kSize> codes_{};
};

class Encoder {
public:
    Encoder(TStream& stream, unsigned codeSize) : out_(stream), codeSize_(codeSize), width_(codeSize + 1) { Clear(); }

    void Add(ByteView pixels) {
        if (pixels.empty()) return;
        int prefix = prefix_.value_or(pixels[0]);
        for (const int pixel : pixels.subspan(prefix_ ? 0 : 1)) {
            const int slot = table_.SlotOf(prefix, pixel);
            const int32_t key = StringTable::KeyOf(prefix, pixel);
            if (table_.Holds(slot, key)) {
                prefix = table_.CodeAt(slot);
                continue;
            }
            Put(std::exchange(prefix, pixel));
            if (nextCode_ < kCodeCount) {
                table_.Add(slot, key, nextCode_++);
            } else {
                Clear();
            }
        }
        prefix_ = prefix;
    }

    void Finish() {
        if (prefix_) Put(*prefix_);
        Put(ClearCode() + 1);
        out_.Finish();
    }

private:
    unsigned ClearCode() const { return 1u << codeSize_; }

    void Put(unsigned code) {
        out_.Put(code, width_);
        if (nextCode_ >> width_ != 0 && width_ < kWidestCode) ++width_;
    }

    void Clear() {
        out_.Put(ClearCode(), width_);
        table_.Clear();
        nextCode_ = ClearCode() + 2;
        width_ = codeSize_ + 1;
    }

    CodeWriter out_;
    StringTable table_;
    unsigned codeSize_, width_, nextCode_ = 0;
    std::optional<int> prefix_;
};

}  // namespace

void GIFLZWCompress(TStream& stream, TSize size, bool interlaced, ByteView indexes, int codeSize) {
    const auto storedSize = static_cast<uint8_t>(std::max<int>(codeSize, kLeastCodeSize));
    stream.WriteBuffer(Bytes{storedSize});
    Encoder encoder(stream, storedSize);
    const size_t width = size.Width;
    for (RowWalk rows(size.Height, interlaced); rows.More(); rows.Advance())
        encoder.Add(indexes.subspan(rows.Y() * width, width));
    encoder.Finish();
}

}  // namespace velk
