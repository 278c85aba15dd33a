#include "codecs/tiff/coders/bit_streams.h"
#include "codecs/tiff/coders/lzw.h"
#include "core/metadata/tiff_tags.h"

namespace velk {
namespace {

using namespace tiff_lzw;

constexpr unsigned kPieceSize = 8;
constexpr unsigned kNoCode = kCodeCount + 1;
constexpr size_t kBatchSize = 4096;

// A string is a chain of pieces, all full but the last, so that it is copied eight bytes at a step and most strings in
// a single one.
struct Entry {
    uint64_t LastPiece;  // Its first byte is the lowest.
    uint16_t Before;     // The code of the string without its last piece.
    uint16_t LastIndex;  // The length less one.
    uint8_t FirstByte;
};

class LzwDecoder final : public TiffStripDecoder {
public:
    // NOLINTNEXTLINE(*-member-init): every strip would pay for filling tables that are written before they are read.
    LzwDecoder(ByteView data, int fillOrder) : state_{CodeReader(data, fillOrder == kFillOrderLowBitFirst)} {
        for (unsigned byte = 0; byte < kClearCode; ++byte) table_[byte] = {byte, 0, 0, static_cast<uint8_t>(byte)};
    }

    bool DecodeRow(ByteSpan row) override {
        Outcome outcome = Outcome::More;
        while (!failed_) {
            const size_t copied = CopyBytes(held_, row);
            held_ = held_.subspan(copied);
            row = row.subspan(copied);
            if (row.empty() || outcome == Outcome::Closed) return true;
            outcome = DecodeBatch(std::min(row.size(), kBatchSize));
            failed_ = outcome == Outcome::Faulty;
        }
        return false;
    }

private:
    enum class Outcome : uint8_t { More, Closed, Faulty };

    struct State {
        CodeReader Codes;
        unsigned Width = kMinWidth;
        unsigned NextFree = kFirstFreeCode;
        unsigned Previous = kNoCode;
    };

    // Reads no further than it must: what follows a strip's last row is often rubbish.
    Outcome DecodeBatch(size_t wanted) {
        State state = state_;  // A local copy stays in registers.
        Outcome outcome = Outcome::More;
        size_t size = 0;
        while (size < wanted) {
            if (!state.Codes.Has(state.Width)) return Outcome::Faulty;
            const unsigned code = state.Codes.Take(state.Width);
            if (code == kEndCode) {
                outcome = Outcome::Closed;
                break;
            }
            if (code == kClearCode) {
                state = {state.Codes};
                continue;
            }
            if (state.Previous == kNoCode ? code >= kFirstFreeCode : state.NextFree == kCodeCount)
                return Outcome::Faulty;
            // Any code that is not in the table yet stands for the entry that is about to be made.
            const unsigned known = std::min(code, state.NextFree);
            if (state.Previous != kNoCode) {
                if (state.Previous >= state.NextFree) return Outcome::Faulty;
                AddEntry(state, table_[known == state.NextFree ? state.Previous : known].FirstByte);
            }
            size += CopyString(known, &batch_[size]);
            state.Previous = code;
        }
        state_ = state;
        held_ = ByteView(batch_).first(size);
        return outcome;
    }

    void AddEntry(State& state, uint8_t byte) {
        Entry entry = table_[state.Previous];
        const unsigned place = ++entry.LastIndex % kPieceSize;
        if (place == 0) {
            entry.Before = state.Previous;
            entry.LastPiece = 0;
        }
        entry.LastPiece |= uint64_t{byte} << place * 8;
        table_[state.NextFree++] = entry;
        if (state.NextFree == HighestCode(state.Width) && state.Width < kMaxWidth) ++state.Width;
    }

    size_t CopyString(unsigned code, uint8_t* target) const {
        const size_t lastIndex = table_[code].LastIndex;
        for (size_t piece = lastIndex / kPieceSize + 1; piece-- > 0; code = table_[code].Before)
            Store<uint64_t>(target + piece * kPieceSize, table_[code].LastPiece, ByteOrder::Little);
        return lastIndex + 1;
    }

    State state_;
    bool failed_ = false;
    // Decoded, and not yet given to a row.
    ByteView held_;
    std::array<Entry, kCodeCount> table_;
    // No string has as many bytes as there are codes.
    std::array<uint8_t, kBatchSize + kCodeCount + kPieceSize> batch_;
};

}  // namespace

std::unique_ptr<TiffStripDecoder> TIFFLZWDecompress(ByteView data, int fillOrder) {
    return std::make_unique<LzwDecoder>(data, fillOrder);
}

}  // namespace velk
