/*
 * Keeps a mask's pixels together with two summaries of them, Box and Full. Setting single pixels
 * updates both, but only ever widens the box and only ever clears the flag. RecomputeBox and
 * RecheckFull find them again by scanning the rows.
 */
#include "core/image/alpha_mask.h"

#include "core/util/bits.h"

namespace velk {

void TAlphaMask::AllocateBits(int width, int height, unsigned bitsPerPixel) {
    *this = {};
    bits_.Allocate(width, height, bitsPerPixel);
}

void TAlphaMask::SetValue(int x, int y, int value) {
    if (!bits_.Size().Contains({x, y})) return;
    if (value != 0) WidenBox(x, y);
    Full = Full && IsFullValue(value);
    if (BitsPerPixel() == 1) {
        SetBit(GetRow(y), x, value != 0);
    } else {
        GetRow(y)[x] = static_cast<uint8_t>(value);
    }
}

int TAlphaMask::GetValue(int x, int y) const {
    if (!bits_.Size().Contains({x, y})) return 0;
    // The 1-bit case gives the bit in its place, not 1: x = 10 tests 0x20 in byte 1 and returns 32
    // or 0.
    return BitsPerPixel() == 1 ? GetRow(y)[x / 8] & 0x80 >> x % 8 : GetRow(y)[x];
}

void TAlphaMask::FillAll(int value) {
    for (int y = 0; y < Height(); ++y) std::ranges::fill(GetRow(y), static_cast<uint8_t>(value));
    Full = value == 255;
}

void TAlphaMask::RecomputeBox() {
    Box = {};
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (GetValue(x, y) != 0) WidenBox(x, y);
}

void TAlphaMask::RecheckFull() {
    // A 1-bit row 13 pixels wide has one whole byte; pixels 8 to 12 are tested singly, so padding
    // bits do not count.
    const size_t wholeBytes = size_t{BitsPerPixel()} * Width() / 8;
    Full = true;
    for (int y = 0; y < Height() && Full; ++y) {
        Full = std::ranges::all_of(GetRow(y).first(wholeBytes), [](uint8_t byte) { return byte == 255; });
        for (int x = static_cast<int>(wholeBytes * 8 / BitsPerPixel()); x < Width(); ++x)
            Full = Full && GetValue(x, y) != 0;
    }
}

void TAlphaMask::WidenBox(int x, int y) {
    Box = {std::min(Box.X1, x), std::min(Box.Y1, y), std::max(Box.X2, x), std::max(Box.Y2, y)};
}

}  // namespace velk
