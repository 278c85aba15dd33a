/*
 * Converts rows of packed pixels to colours or to one value a byte, and swaps red and blue in
 * 24-bit rows. ExpandRow and UnpackRow share MapPacked and differ only in the function that turns
 * a value into a pixel; 1-bit colour rows take a faster path of their own.
 */
#include "platform/graphics/packed_rows.h"

#include "platform/base/vectorized.h"

namespace velk {
namespace {

// Whole bytes first, with the bit count known at compile time, then the pixels of a partly used
// byte. Five 4-bit pixels take two whole bytes and then the high half of the third.
template <unsigned Bits, class Pixel>
void MapPacked(ByteView packed, std::span<Pixel> row, auto pixelOf) {
    constexpr unsigned kPerByte = 8 / Bits;
    const size_t count = std::min(row.size(), packed.size() * kPerByte);
    for (size_t i = 0; i < count / kPerByte; ++i) {
        const uint8_t byte = packed[i];
        for (unsigned k = 0; k < kPerByte; ++k) row[i * kPerByte + k] = pixelOf(GetPackedValue({&byte, 1}, k, Bits));
    }
    for (size_t x = count - count % kPerByte; x < count; ++x) row[x] = pixelOf(GetPackedValue(packed, x, Bits));
}

template <class Pixel>
void MapPacked(ByteView packed, unsigned bits, std::span<Pixel> row, auto pixelOf) {
    switch (bits) {
        case 1: return MapPacked<1>(packed, row, pixelOf);
        case 2: return MapPacked<2>(packed, row, pixelOf);
        case 4: return MapPacked<4>(packed, row, pixelOf);
        default: return MapPacked<8>(packed, row, pixelOf);
    }
}

// Four pixels at a time: scanned pages are large, and nothing else in their decoding costs as much.
void ExpandBilevel(ByteView packed, const ColorTable& palette, std::span<Bgr> row) {
    std::array<std::array<Bgr, 4>, 16> nibbles;
    // The highest bit is the leftmost pixel: value 4, binary 0100, becomes colours 0, 1, 0, 0 of
    // the palette.
    for (size_t value = 0; value < nibbles.size(); ++value)
        for (size_t k = 0; k < 4; ++k) nibbles[value][k] = palette[value >> (3 - k) & 1];

    const size_t wholeBytes = std::min(packed.size(), row.size() / 8);
    for (size_t i = 0; i < wholeBytes; ++i) {
        const uint8_t byte = packed[i];
        std::memcpy(&row[8 * i], nibbles[byte >> 4].data(), sizeof nibbles[0]);
        std::memcpy(&row[8 * i + 4], nibbles[byte & 0x0F].data(), sizeof nibbles[0]);
    }
    // At most seven pixels are left here, unless `packed` ran out first; then nothing more is
    // written.
    MapPacked<1>(packed.subspan(wholeBytes), row.subspan(8 * wholeBytes), [&](uint8_t bit) { return palette[bit]; });
}

VELK_VECTORIZED void SwapOuterBytes(Bgr* row, size_t count) {
    for (size_t x = 0; x < count; ++x) row[x] = {row[x].R, row[x].G, row[x].B};
}

// `__restrict` promises that the rows do not overlap, which is why CopyRowSwapRB sends a row that
// is its own source to SwapOuterBytes. Rows that overlap only in part suit neither function.
VELK_VECTORIZED void CopySwapped(std::span<const Bgr> source, Bgr* __restrict row) {
    for (size_t x = 0; x < source.size(); ++x) row[x] = {source[x].R, source[x].G, source[x].B};
}

}  // namespace

void ExpandRow(ByteView packed, unsigned bits, const ColorTable& palette, std::span<Bgr> row) {
    if (bits == 1) return ExpandBilevel(packed, palette, row);
    MapPacked(packed, bits, row, [&](uint8_t index) { return palette[index]; });
}

void UnpackRow(ByteView packed, unsigned bits, ByteSpan values) {
    MapPacked(packed, bits, values, [](uint8_t value) { return value; });
}

void CopyRowSwapRB(std::span<Bgr> target, std::span<const Bgr> source) {
    const size_t count = std::min(target.size(), source.size());
    if (target.data() == source.data()) return SwapOuterBytes(target.data(), count);
    CopySwapped(source.first(count), target.data());
}

}  // namespace velk
