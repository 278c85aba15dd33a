#include <array>
#include <concepts>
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

// No string has the code 0, which is a pixel, so that stands for none.
constexpr unsigned kNoCode = 0;

// A string's last pixel above the code of the rest of it.
constexpr uint32_t KeyOf(unsigned prefix, unsigned pixel) { return pixel << kWidestCode | prefix; }

// The open hash table of compress(1). Its probing also stops at a key of 0, which then loses its entry; the codes that
// are written depend on that.
class HashedStrings {
public:
    static constexpr int kSize = 5003;

    void Clear() { keys_.fill(kEmpty); }

    static constexpr int FirstSlotOf(uint32_t key) {
        return static_cast<int>((key >> kWidestCode) << kHashShift ^ (key & (kCodeCount - 1)));
    }

    // Where the string is, or where it is to go.
    int SlotOf(uint32_t key) const {
        const auto wanted = static_cast<int32_t>(key);
        int slot = FirstSlotOf(key);
        if (keys_[slot] == wanted || keys_[slot] == kEmpty) return slot;
        const int step = slot == 0 ? 1 : kSize - slot;
        do {
            slot += slot < step ? kSize - step : -step;
        } while (keys_[slot] != wanted && keys_[slot] > 0);
        return slot;
    }

    unsigned CodeAt(int slot, uint32_t key) const {
        return keys_[slot] == static_cast<int32_t>(key) ? codes_[slot] : kNoCode;
    }
    void Add(int slot, uint32_t key, unsigned code) {
        keys_[slot] = static_cast<int32_t>(key);
        codes_[slot] = static_cast<uint16_t>(code);
    }

private:
    static constexpr int kHashShift = 4, kEmpty = -1;

    std::array<int32_t, kSize> keys_{};
    std::array<uint16_t, kSize> codes_{};
};

// Where a string is, or is to go.
struct Search {
    uint32_t Key;
    unsigned Code;
    uint32_t Slot;
};

// A plain dictionary. In a picture with areas of one colour most strings are the only longer string of their prefix,
// and a table by prefix finds those at once. The others are in an open-addressed table so sparse that a search seldom
// looks at a second slot: the 4096 strings at most fill an eighth of it. Sparser would be faster only while the table
// stays in a processor's second-level cache.
class PlainStrings {
public:
    // Stands for the slot of a prefix's first longer string, which the prefix finds.
    static constexpr uint32_t kByPrefix = UINT32_MAX;

    PlainStrings() {
        added_.reserve(kCodeCount);
        filled_.reserve(kCodeCount);
    }

    Search Find(unsigned prefix, unsigned pixel) const {
        const uint32_t key = KeyOf(prefix, pixel), first = firstLonger_[prefix];
        if (first == kNone) return {key, kNoCode, kByPrefix};
        if (first % kPixelLimit == pixel) return {key, first / kPixelLimit, kByPrefix};
        uint32_t slot = key * kScatter >> (32 - kSlotBits);
        while (entries_[slot] != kNone && entries_[slot] % kKeyLimit != key) slot = (slot + 1) % kSlotCount;
        return {key, entries_[slot] / kKeyLimit, slot};
    }

    void Add(const Search& search, unsigned code) {
        if (search.Slot == kByPrefix) {
            firstLonger_[search.Key % kCodeCount] = code * kPixelLimit + search.Key / kCodeCount;
        } else {
            entries_[search.Slot] = code * kKeyLimit + search.Key;
            filled_.push_back(search.Slot);
        }
        added_.push_back(code * kKeyLimit + search.Key);
    }

    // In the order in which they were added.
    void ForEach(std::invocable<uint32_t, unsigned> auto visit) const {
        for (const uint32_t string : added_) visit(string % kKeyLimit, string / kKeyLimit);
    }

    void Clear() {
        for (const uint32_t string : added_) firstLonger_[string % kCodeCount] = kNone;
        for (const uint32_t slot : filled_) entries_[slot] = kNone;
        added_.clear();
        filled_.clear();
    }

private:
    static constexpr unsigned kSlotBits = 15, kSlotCount = 1u << kSlotBits;
    static constexpr uint32_t kPixelLimit = 256, kKeyLimit = kCodeCount * kPixelLimit, kScatter = 0x9E3779B1;
    static constexpr uint32_t kNone = kNoCode;

    // For each prefix, the code of its first longer string above that string's last pixel.
    std::array<uint32_t, kCodeCount> firstLonger_{};
    // The other strings, each as its code above its key.
    std::vector<uint32_t> entries_ = std::vector<uint32_t>(kSlotCount, kNone);
    // All strings so, in the order in which they came, and the slots that the others took.
    std::vector<uint32_t> added_, filled_;
};

// The strings that have codes, found as compress(1)'s table finds them, but mostly faster.
//
// Only a search whose probing comes to the slot of the key of 0 (the string of two pixels 0) can tell that table from
// a plain dictionary. Probing from slot h visits 2h, 3h and on modulo the prime size, and from slot 0 the slots below
// it, so it never comes to slot 0. While the key of 0 is missing or in slot 0, which it takes unless another string
// that starts there came first, the table finds what any dictionary would, and a plain one finds it sooner. When the
// key of 0 has to go elsewhere, the hash table itself, built again from the strings in the order in which they came,
// takes over until the next clear.
class StringTable {
public:
    Search Find(unsigned prefix, unsigned pixel) const {
        if (!hashed_) return plain_.Find(prefix, pixel);
        const uint32_t key = KeyOf(prefix, pixel);
        const int slot = hashed_->SlotOf(key);
        return {key, hashed_->CodeAt(slot, key), static_cast<uint32_t>(slot)};
    }

    void Add(const Search& search, unsigned code) {
        if (hashed_) return hashed_->Add(static_cast<int>(search.Slot), search.Key, code);
        if (HashedStrings::FirstSlotOf(search.Key) == 0) {
            const bool displacesZero = search.Key == 0 && slotZeroTaken_;
            slotZeroTaken_ = true;
            if (displacesZero) {
                UseHashedStrings();
                return hashed_->Add(hashed_->SlotOf(search.Key), search.Key, code);
            }
        }
        plain_.Add(search, code);
    }

    void Clear() {
        plain_.Clear();
        hashed_.reset();
        slotZeroTaken_ = false;
    }

private:
    void UseHashedStrings() {
        hashed_.emplace().Clear();
        plain_.ForEach([&](uint32_t key, unsigned code) { hashed_->Add(hashed_->SlotOf(key), key, code); });
    }

    PlainStrings plain_;
    std::optional<HashedStrings> hashed_;
    bool slotZeroTaken_ = false;
};

class Encoder {
public:
    Encoder(TStream& stream, unsigned codeSize) : out_(stream), codeSize_(codeSize), width_(codeSize + 1) { Clear(); }

    void Add(ByteView pixels) {
        if (pixels.empty()) return;
        int prefix = prefix_.value_or(pixels[0]);
        for (const int pixel : pixels.subspan(prefix_ ? 0 : 1)) {
            const Search search = table_.Find(prefix, pixel);
            if (search.Code != kNoCode) {
                prefix = static_cast<int>(search.Code);
                continue;
            }
            Put(std::exchange(prefix, pixel));
            if (nextCode_ < kCodeCount) {
                table_.Add(search, nextCode_++);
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
