#include "codecs/tiff/coders/bit_streams.h"
#include "codecs/tiff/coders/lzw.h"

namespace velk {
namespace {

using namespace tiff_lzw;

// The table starts again after the code that is written when this is the next free one.
constexpr unsigned kLastFreeCode = kCodeCount - 2;
constexpr unsigned kSlotBits = 14;
constexpr unsigned kSlotCount = 1U << kSlotBits;
constexpr uint32_t kEmptySlot = ~0U;
constexpr uint32_t kByteScatter = 0x9E3779B1;
// Odd, so that probing reaches every slot.
constexpr uint32_t kProbeStep = 1237;
constexpr uint32_t kNoString = kCodeCount;

// Asks the compiler for a conditional move in place of a branch.
[[gnu::always_inline]] inline bool IsTossUp(bool condition) {
    return __builtin_expect_with_probability(static_cast<long>(condition), 1, 0.5) != 0;
}

class LzwEncoder final : public TiffStripEncoder {
public:
    explicit LzwEncoder(TStream& stream) : output_(stream, false) {
        slots_.fill(kEmptySlot);
        output_.Put(kClearCode, kMinWidth);
    }

    void EncodeRow(ByteView row) override {
        if (row.empty()) return;
        if (inHand_ == kNoString) {
            inHand_ = row.front();
            row = row.subspan(1);
        }
        while (!row.empty()) {
            row = row.subspan(Match(row));
            if (nextFree_ <= kLastFreeCode) continue;
            WriteCodes(kClearCode);
            slots_.fill(kEmptySlot);
        }
    }

    void Finish() override {
        if (inHand_ != kNoString) codes_[nextFree_++] = inHand_;
        WriteCodes(kEndCode);
        output_.Finish();
    }

private:
    // Takes bytes until the table is full, and tells how many. In a photograph it is a toss-up whether a string goes
    // on, so that is settled without a branch: a mispredicted one costs more than the whole step.
    size_t Match(ByteView bytes) {
        uint32_t inHand = inHand_;
        uint32_t nextFree = nextFree_;
        size_t taken = 0;
        while (taken < bytes.size() && nextFree <= kLastFreeCode) {
            const uint32_t byte = bytes[taken++];
            const uint32_t key = (byte << kMaxWidth | inHand) << kMaxWidth;
            uint32_t index = (byte * kByteScatter >> (32 - kSlotBits)) ^ inHand;
            // One test for "neither this string nor empty", for the same reason.
            while (std::min(slots_[index] ^ key, ~slots_[index]) >= kCodeCount) [[unlikely]]
                index = (index + kProbeStep) % kSlotCount;
            const uint32_t slot = slots_[index];
            const uint32_t isNew = slot == kEmptySlot ? ~0U : 0;
            slots_[index] = slot & (key | nextFree | ~isNew);
            codes_[nextFree] = inHand;
            nextFree -= isNew;
            inHand = IsTossUp(slot == kEmptySlot) ? byte : slot % kCodeCount;
        }
        inHand_ = inHand;
        nextFree_ = nextFree;
        return taken;
    }

    // The width of a code follows from its place, so all codes of one table are packed together.
    void WriteCodes(unsigned closingCode) {
        codes_[nextFree_] = closingCode;
        const unsigned end = nextFree_ + 1;
        for (unsigned first = kFirstFreeCode, width = kMinWidth; first < end; ++width) {
            const unsigned last = std::min(end, HighestCode(width) + 1);
            output_.Put(std::span(codes_).subspan(first, last - first), width);
            first = last;
        }
        nextFree_ = kFirstFreeCode;
    }

    CodeWriter output_;
    // The code of the string matched so far.
    uint32_t inHand_ = kNoString;
    unsigned nextFree_ = kFirstFreeCode;
    // The codes not yet written, each at the index of the code that was free when it was due.
    std::array<uint16_t, kCodeCount> codes_{};
    // A string's last byte, the code of the rest and its own code.
    std::array<uint32_t, kSlotCount> slots_{};
};

}  // namespace

std::unique_ptr<TiffStripEncoder> TIFFLZWCompress(TStream& stream) { return std::make_unique<LzwEncoder>(stream); }

}  // namespace velk
