/*
 * Rewrites one row of pixels at another bit depth, choosing a branch by the pair of depths.
 * Same-depth, palette and 24-to-8-bit rows go to whole-row helpers, while the other packed targets
 * are built value by value through PackValues.
 */
#include "core/pixels/pack_row.h"

namespace velk {
namespace {

template <unsigned Bits>
void PackValues(ByteSpan target, size_t width, auto valueAt) {
    // Clearing first leaves the bits after the last pixel at 0.
    std::ranges::fill(target, 0);
    for (size_t x = 0; x < width; ++x) SetPackedValue(target, x, Bits, valueAt(x));
}

}  // namespace

size_t PackRow(ByteView source, ByteSpan target, unsigned sourceBits, unsigned targetBits, int width,
               const ColorTable& palette, const TQuantizer* quantizer) {
    const auto isIndexed = [](unsigned bits) { return bits == 1 || bits == 4 || bits == 8; };
    if (!isIndexed(targetBits) && targetBits != 24) return 0;
    // From here the target is exactly one row long, which bounds the fill in PackValues and gives
    // the returned length.
    target = target.first(PackedRowBytes(width, targetBits));

    if (sourceBits == targetBits) {
        CopyBytes(source, target);
    } else if (sourceBits == 32 && targetBits == 24) {
        DecodePixels(pxRGB32, source, palette, ViewAs<Bgr>(target));
    } else if (isIndexed(sourceBits) && targetBits == 24) {
        ExpandRow(source, sourceBits, palette, ViewAs<Bgr>(target));
    } else if (isIndexed(sourceBits) && targetBits == 8) {
        UnpackRow(source, sourceBits, target);
    } else if (sourceBits == 24 && targetBits == 8) {
        quantizer->IndexRow(ViewAs<Bgr>(source), target);
    } else if (sourceBits == 24 && targetBits == 4) {
        PackValues<4>(target, width, [&](size_t x) { return quantizer->RGBIndex(ViewAs<Bgr>(source)[x]); });
    } else if (sourceBits == 1 && targetBits == 4) {
        PackValues<4>(target, width, [&](size_t x) { return GetPackedValue(source, x, 1); });
    } else if (sourceBits == 8 && targetBits == 1) {
        // Any nonzero value becomes 1, so 7 gives 1 as well.
        PackValues<1>(target, width, [&](size_t x) { return source[x] != 0; });
    }
    return target.size();
}

}  // namespace velk
