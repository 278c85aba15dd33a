/*
 * Decodes CCITT fax data one row at a time into packed pixels, where a set bit is white. Each
 * function at the end builds a RowDecoder at a bit position and decodes a row, and the position
 * reached tells where the next one starts. RowDecoder begins with an all-white row and follows the
 * codes with a0_ and black_, painting only the black runs. Two-dimensional rows are coded against
 * the row above, so they must be decoded in order.
 */
#include "codecs/tiff/coders/fax_decoder.h"

#include "codecs/tiff/coders/fax_codes.h"
#include "core/metadata/tiff_tags.h"

namespace velk {
namespace {

using namespace fax;

// Tells from the next `Bits` bits which code they start with.
template <class Meaning, unsigned Bits>
class CodeLookup {
public:
    // Filled by hand: GCC 12 loses default member values in the gaps of an array that is built at compile time.
    constexpr explicit CodeLookup(Meaning noCode) { meanings_.fill(noCode); }

    // A short code owns every window that starts with it: in a table of 13 bits, a code of 4 bits
    // with the value 7 fills the 512 entries from 3584 to 4095. A code may not be longer than
    // `Bits`.
    constexpr void Add(Code code, Meaning meaning) {
        const unsigned spare = Bits - code.Length;
        std::fill_n(meanings_.begin() + (code.Bits << spare), 1U << spare, meaning);
    }
    Meaning operator[](uint32_t window) const { return meanings_[window >> (32 - Bits)]; }

private:
    std::array<Meaning, 1U << Bits> meanings_{};
};

struct Run {
    uint16_t Pixels : 12;
    uint16_t Length : 4;  // 0 for eight zero bits, with which no run starts.
};

constexpr auto MakeRunLookup(bool black) {
    CodeLookup<Run, 13> lookup({0, 0});
    for (uint16_t run = 0; run <= kLongestMakeUp; run += run < kMakeUpStep ? 1 : kMakeUpStep)
        lookup.Add(RunCode(black, run), {run, RunCode(black, run).Length});
    return lookup;
}

constexpr std::array kRunLookups = {MakeRunLookup(false), MakeRunLookup(true)};

// What ReadRunCode gives in place of a run. Two of them also count as runs, and so spoil a horizontal mode.
constexpr int kIgnoredCode = -1;
constexpr int kNoCode = -2;
constexpr int kEndOfLineCode = -3;

enum class Mode : uint8_t { Zeros, Pass, Horizontal, Vertical, Uncompressed, EndOfLine };

struct ModeCode {
    Mode Kind;
    uint8_t Length;
    int8_t Offset;
};

constexpr auto kModeLookup = [] {
    // Windows without a known code skip as many bits as an end of line has, so the reader moves on
    // through any data.
    CodeLookup<ModeCode, kEndOfLine.Length> lookup({Mode::Zeros, kEndOfLine.Length, 0});
    const auto add = [&](Code code, Mode kind, int offset = 0) {
        lookup.Add(code, {kind, code.Length, static_cast<int8_t>(offset)});
    };
    add(kPass, Mode::Pass);
    add(kHorizontal, Mode::Horizontal);
    for (int offset = -kVerticalReach; offset <= kVerticalReach; ++offset)
        add(kVertical[offset + kVerticalReach], Mode::Vertical, offset);
    add(kUncompressedFrom2D, Mode::Uncompressed);
    add(kUncompressedFrom1D, Mode::Uncompressed);
    add(kEndOfLine, Mode::EndOfLine);
    return lookup;
}();

class RowDecoder {
public:
    RowDecoder(ByteSpan dest, ByteView src, int width, uint64_t bitPos, int fillOrder)
        : row_(dest.first((static_cast<size_t>(width) + 7) / 8)),
          width_(width),
          codes_(src, fillOrder != kFillOrderHighBitFirst, bitPos) {}

    ByteView Row() const { return row_; }
    uint64_t Position() const { return codes_.Position; }

    void DecodeOneDimensional() {
        StartRow(0);
        uint64_t rowStart = codes_.Position;
        bool runIsOpen = false;
        // A make-up code needs a terminating one after it even when the row is full: 64 white
        // pixels in a row of 64 are the code for 64 and then the code for 0, which has to be
        // consumed here.
        while (a0_ < width_ || runIsOpen) {
            const bool atRowStart = codes_.Position == rowStart;
            const int run = ReadRunCode(black_);
            if (run == kNoCode) {
                // Fill bits move the start along, so an end of line after them still stands at the
                // row start and is skipped. Further on it ends the row.
                ++rowStart;
            } else if (run == kEndOfLineCode) {
                if (!atRowStart) return MoveTo(width_);
            } else {
                MoveTo(a0_ + std::max(run, 0));
                runIsOpen = !IsTerminating(run);
                if (!runIsOpen) black_ = !black_;
            }
        }
    }

    void DecodeTwoDimensional(ByteView above, bool fillBits) {
        StartRow(-1);
        const uint64_t rowStart = codes_.Position;
        while (a0_ < width_ && !codes_.AtEnd()) {
            const uint64_t codeStart = codes_.Position;
            const ModeCode code = ReadModeCode(fillBits);
            if (code.Kind == Mode::Vertical) {
                MoveTo(FindB1(above) + code.Offset);
                black_ = !black_;
            } else if (code.Kind == Mode::Horizontal) {
                DecodeHorizontal();
            } else if (code.Kind == Mode::Pass) {
                // FindPixel looks for a bit value, and white is 1, so !black_ is the run's own
                // colour. The run goes on to where the row above returns to that colour after b1.
                MoveTo(FindPixel(above, width_, FindB1(above), !black_));
            } else if (code.Kind == Mode::Uncompressed) {
                DecodeUncompressed();
            } else if (code.Kind == Mode::EndOfLine && codeStart == rowStart) {
                // The bit after an end of line tells how the row is coded: 1 for one dimension, 0
                // to go on here.
                if (codes_.Take(1) == 1) return DecodeOneDimensional();
            } else if (code.Kind == Mode::EndOfLine) {
                codes_.Position = codeStart;  // It opens the next row.
                if (a0_ >= 0) MoveTo(width_);
                return;
            }
        }
    }

private:
    static bool IsTerminating(int run) { return run >= 0 && run < kMakeUpStep; }

    void StartRow(int64_t a0) {
        std::ranges::fill(row_, 0xFF);
        a0_ = a0;
        black_ = false;
    }

    int ReadRunCode(bool black) {
        const uint32_t window = codes_.Window();
        if (const Run run = kRunLookups[black ? 1 : 0][window]; run.Length != 0) [[likely]] {
            codes_.Position += run.Length;
            return run.Pixels;
        }
        if (window == 0) {
            const bool atEnd = codes_.AtEnd();
            // Past the end the position must still move, so that DecodeOneDimensional finds itself
            // away from the row start and stops.
            codes_.Position += atEnd ? 32 : 1;
            return atEnd ? kEndOfLineCode : kNoCode;
        }
        // Eight zeros and a one make 9 bits, which are skipped; eleven or more zeros and a one are
        // an end of line with its fill bits.
        const int length = std::countl_zero(window) + 1;
        codes_.Position += length;
        return length < kEndOfLine.Length ? kIgnoredCode : kEndOfLineCode;
    }

    int64_t ReadRun(bool black) {
        for (int64_t total = 0;;) {
            const bool atEnd = codes_.AtEnd();
            const int run = ReadRunCode(black);
            if (run != kNoCode) total += run;
            if (atEnd || IsTerminating(run)) return total;
        }
    }

    ModeCode ReadModeCode(bool fillBits) {
        const ModeCode code = kModeLookup[codes_.Window()];
        codes_.Position += code.Length;
        if (code.Kind != Mode::Zeros || !fillBits) return code;
        while (!codes_.AtEnd() && codes_.Take(1) == 0) continue;
        return {.Kind = Mode::EndOfLine};
    }

    // The first change in the row above that lies right of a0 and is to the other colour. Before the row all is white.
    int64_t FindB1(ByteView above) const {
        // The run's own colour is found first, as a0 may lie below the other one. If the row above
        // is black in 0 to 4, white in 5 to 9 and black from 10, a white run has its b1 at 0 when
        // a0 is -1, but at 10 when a0 is 2.
        const int64_t ownColor = a0_ < 0 && !black_ ? 0 : FindPixel(above, width_, std::max<int64_t>(a0_, 0), !black_);
        return FindPixel(above, width_, ownColor, black_);
    }

    void DecodeHorizontal() {
        // The braces fix the order of the two reads, which share one position.
        const std::array runs = {ReadRun(black_), ReadRun(!black_)};
        if (runs[0] < 0 || runs[1] < 0) return;
        a0_ = std::max<int64_t>(a0_, 0);
        for (const int64_t run : runs) {
            MoveTo(std::min(a0_ + run, width_));
            black_ = !black_;
        }
    }

    // Each word is so many zero bits, which are white pixels, and a one.
    void DecodeUncompressed() {
        // Up to 4 zeros are white pixels with a black one after them, 5 are just white, and 6 to
        // 10 leave the mode after zeros - 6 white pixels, with one more bit for the next colour.
        // So 0001 gives three white and a black.
        constexpr int kAllWhite = 5;
        constexpr int kFirstExit = 6;
        constexpr int kLastExit = 10;
        a0_ = std::max<int64_t>(a0_, 0);
        while (a0_ < width_) {
            const int zeros = std::countl_zero(codes_.Window());
            // Nothing is consumed, so the caller can read these bits as an end of line.
            if (zeros > kLastExit) return;
            codes_.Position += zeros + 1;
            if (zeros >= kFirstExit) {
                a0_ += zeros - kFirstExit;
                black_ = codes_.Take(1) == 1;
                return;
            }
            a0_ += zeros;
            if (zeros == kAllWhite) continue;
            Paint(a0_, a0_ + 1);
            ++a0_;
        }
    }

    void MoveTo(int64_t end) {
        if (black_) Paint(std::max<int64_t>(a0_, 0), end);
        a0_ = end;
    }

    void Paint(int64_t begin, int64_t end) {
        const int64_t last = std::min(end, width_) - 1;
        if (begin > last) return;
        const ByteSpan bytes = row_.subspan(begin >> 3, (last >> 3) - (begin >> 3) + 1);
        // The masks keep what lies outside the run. From 3 to 13, `before` is 0xE0 and keeps the
        // first three pixels of the first byte, and `after` is 0x07 and keeps the last three of
        // the second.
        const uint8_t before = 0xFF00 >> (begin & 7);
        const uint8_t after = 0x7F >> (last & 7);
        if (bytes.size() == 1) {
            bytes.front() &= before | after;
            return;
        }
        bytes.front() &= before;
        std::fill(bytes.begin() + 1, bytes.end() - 1, 0);
        bytes.back() &= after;
    }

    ByteSpan row_;
    int64_t width_;
    CodeReader codes_;
    // Where the run in progress starts, and its colour.
    int64_t a0_ = 0;
    bool black_ = false;
};

}  // namespace

uint64_t CCITTHuffmanDecodeRow(ByteSpan dest, ByteView src, int width, uint64_t bitPos, int fillOrder) {
    RowDecoder decoder(dest, src, width, bitPos, fillOrder);
    decoder.DecodeOneDimensional();
    return decoder.Position();
}

size_t CCITTHuffmanDecodeRowBytes(ByteSpan dest, ByteView src, int width, int fillOrder) {
    // Rounds up to whole bytes, 13 bits to 2. The position can lie past the data, hence the limit.
    return std::min<uint64_t>((CCITTHuffmanDecodeRow(dest, src, width, 0, fillOrder) + 7) / 8, src.size());
}

// `refRow` must hold the row above, and receives this one for the next call. It must not share
// memory with `dest`, which is turned white before the row above is read.
uint64_t CCITT2DDecodeRow(ByteSpan dest, ByteView src, int width, ByteSpan refRow, uint64_t bitPos, int fillOrder,
                          bool eolFlag) {
    RowDecoder decoder(dest, src, width, bitPos, fillOrder);
    decoder.DecodeTwoDimensional(refRow, eolFlag);
    CopyBytes(decoder.Row(), refRow);
    return decoder.Position();
}

}  // namespace velk
