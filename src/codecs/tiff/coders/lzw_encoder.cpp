#include <optional>

#include "codecs/tiff/coders/bit_streams.h"
#include "codecs/tiff/coders/lzw.h"

namespace velk {
namespace {

using namespace tiff_lzw;

// The table starts again after the code that is written when this is the next free one.
constexpr unsigned kLastFreeCode = kCodeCount - 2;
constexpr unsigned kSlotBits = 14;
constexpr unsigned kSlotCount = 1U << kSlotBits;

class LzwEncoder final : public TiffStripEncoder {
public:
    explicit LzwEncoder(TStream& stream) : output_(stream, false) { output_.Put(kClearCode, kMinWidth); }

    void EncodeRow(ByteView row) override {
        if (row.empty()) return;
        if (!inHand_) {
            inHand_ = row.front();
            row = row.subspan(1);
        }
        while (!row.empty()) {
            row = row.subspan(Match(row));
            if (nextFree_ <= kLastFreeCode) continue;
            WriteCodes(kClearCode);
            slots_.fill(0);
        }
    }

    void Finish() override {
        if (inHand_) codes_[nextFree_++] = *inHand_;
        WriteCodes(kEndCode);
        output_.Finish();
    }

private:
    size_t Match(ByteView bytes) {
        unsigned inHand = *inHand_;
        unsigned nextFree = nextFree_;
        size_t taken = 0;
        while (taken < bytes.size() && nextFree <= kLastFreeCode) {
            const unsigned byte = bytes[taken++];
            const uint32_t key = byte << kMaxWidth | inHand;
            unsigned index = (byte * 0x9E3779B1U >> (32 - kSlotBits)) ^ inHand;
            while (slots_[index] != 0 && slots_[index] >> kMaxWidth != key) index = (index + 1237) % kSlotCount;
            if (slots_[index] != 0) {
                inHand = slots_[index] % kCodeCount;
                continue;
            }
            slots_[index] = key << kMaxWidth | nextFree;
            codes_[nextFree++] = inHand;
            inHand = byte;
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
    std::optional<uint16_t> inHand_;
    unsigned nextFree_ = kFirstFreeCode;
    // The codes not yet written, each at the index of the code that was free when it was due.
    std::array<uint16_t, kCodeCount> codes_{};
    // A string's last byte, the code of the rest and its own code; 0 is an empty slot.
    std::array<uint32_t, kSlotCount> slots_{};
};

}  // namespace

std::unique_ptr<TiffStripEncoder> TIFFLZWCompress(TStream& stream) { return std::make_unique<LzwEncoder>(stream); }

}  // namespace velk
