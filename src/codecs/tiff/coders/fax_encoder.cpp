/*
 * Codes one row of black and white pixels at a time, as runs or as differences from the row above,
 * depending on the coding. EncodeRow leaves each row in above_ as the reference for the next, so
 * rows must come from top to bottom. Finish comes last, with the closing codes.
 */
#include "codecs/tiff/coders/fax_encoder.h"

#include <cstdlib>
#include "core/metadata/tiff_tags.h"

namespace velk {

using namespace fax;

FaxEncoder::FaxEncoder(TStream& stream, TTiffCompression coding, int width, int fillOrder)
    : output_(stream, fillOrder == kFillOrderLowBitFirst), coding_(coding), width_(width) {}

void FaxEncoder::EncodeRow(ByteView row) {
    switch (coding_) {
        case TTiffCompression::ModifiedHuffman: CCITTHuffmanEncodeRowAligned(row); break;
        case TTiffCompression::Group3OneDimensional: CCITTHuffmanEncodeRow(row); break;
        case TTiffCompression::Group3TwoDimensional: CCITTG3EncodeRow(row); break;
        default: CCITTG4EncodeRow(row); break;
    }
    above_.assign(row.begin(), row.end());
}

void FaxEncoder::Finish() {
    if (coding_ == TTiffCompression::Group3TwoDimensional || coding_ == TTiffCompression::Group4) Put(kEndOfLine);
    if (coding_ == TTiffCompression::Group4) Put(kEndOfLine);
    output_.Finish();
}

void FaxEncoder::CCITTHuffmanEncodeRowAligned(ByteView row) {
    PutOneDimensional(row);
    output_.PadToByte();
}

void FaxEncoder::CCITTHuffmanEncodeRow(ByteView row) {
    // Other readers find a row by this code, and show a page without it as blank.
    Put(kEndOfLine);
    PutOneDimensional(row);
}

void FaxEncoder::CCITTG3EncodeRow(ByteView row) {
    const bool first = above_.empty();
    Put(kEndOfLine);
    // The bit after the EOL code is 1 for a one-dimensional row, which here is the first alone, as
    // it has none above it.
    output_.Put(first ? 1 : 0, 1);
    first ? PutOneDimensional(row) : PutTwoDimensional(row);
}

void FaxEncoder::CCITTG4EncodeRow(ByteView row) { PutTwoDimensional(row); }

void FaxEncoder::PutOneDimensional(ByteView row) {
    bool black = false;
    // Runs alternate and the first is white, so three black pixels and then five white ones give
    // white 0, black 3, white 5.
    for (int64_t x = 0; x < width_; black = !black) {
        const int64_t end = FindPixel(row, width_, x, !black);
        PutRun(black, end - x);
        x = end;
    }
}

// The positions are named as in T.4: a0, a1 and a2 are changes in this row, b1 and b2 in the one above.
void FaxEncoder::PutTwoDimensional(ByteView row) {
    bool black = false;
    int64_t a0 = 0;
    int64_t b1 = FindPixel(above_, width_, 0, true);
    while (a0 < width_) {
        const int64_t a1 = FindPixel(row, width_, a0, !black);
        const int64_t b2 = FindPixel(above_, width_, b1, black);
        if (b2 < a1) {
            Put(kPass);
            a0 = b2;
        } else if (std::abs(a1 - b1) <= kVerticalReach) {
            Put(kVertical[a1 - b1 + kVerticalReach]);
            a0 = a1;
            black = !black;
        } else {
            const int64_t a2 = FindPixel(row, width_, a1, black);
            Put(kHorizontal);
            PutRun(black, a1 - a0);
            PutRun(!black, a2 - a1);
            a0 = a2;
        }
        // Passes over the opposite colour that already covers a0. For white at a0 = 4, with black
        // above from 2 to 5 and again from 9, the inner search gives 6 and the outer one 9.
        b1 = FindPixel(above_, width_, FindPixel(above_, width_, a0, black), !black);
    }
}

void FaxEncoder::PutRun(bool black, int64_t run) {
    while (run >= kMakeUpStep) {
        const int makeUp = static_cast<int>(std::min<int64_t>(run - run % kMakeUpStep, kLongestMakeUp));
        Put(RunCode(black, makeUp));
        run -= makeUp;
    }
    // Written even for 0, since a make-up code does not end a run: 64 is coded as 64 and 0.
    Put(RunCode(black, static_cast<int>(run)));
}

}  // namespace velk
