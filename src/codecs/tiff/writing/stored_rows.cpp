/*
 * Turns the rows of a plan's picture into the bytes that a TIFF page holds before compression. Row
 * picks the conversion by pixel format and the plan's choices, and fills one buffer that each call
 * reuses; rows that already have the stored form are returned straight from the picture. A second
 * buffer holds samples that need another pass, such as palette indexes to be packed.
 */
#include "codecs/tiff/writing/stored_rows.h"

#include <functional>

#include "core/pixels/convert_color.h"
#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"

namespace velk {
namespace {

void Invert(ByteView source, ByteSpan target) {
    // The target sets the length, as a scan line may be longer than the stored row. Source and
    // target may be the same bytes.
    std::ranges::transform(source.first(target.size()), target.begin(), std::bit_not<uint8_t>());
}

void StoreWords(std::span<const uint16_t> words, ByteSpan target) {
    for (size_t i = 0; i < target.size() / 2; ++i) Store<uint16_t>(&target[2 * i], words[i], ByteOrder::Little);
}

// Unlike the depths of a bitmap, a sample here may lie across two bytes.
void PackSamples(ByteView samples, unsigned bits, ByteSpan target) {
    auto next = target.begin();
    unsigned pending = 0;
    unsigned pendingBits = 0;
    for (const uint8_t sample : samples) {
        // Samples must be below 2^bits, or they would spill into their neighbours. With 3 bits,
        // the samples 5, 3, 6 line up as 101 011 110: the first byte is 10101111, and the last bit
        // waits for the next sample.
        pending = pending << bits | sample;
        pendingBits += bits;
        if (pendingBits < 8) continue;
        pendingBits -= 8;
        *next++ = static_cast<uint8_t>(pending >> pendingBits);
    }
    // The last bits move to the high end of their byte, with zeros below.
    if (pendingBits != 0) *next = static_cast<uint8_t>(pending << (8 - pendingBits));
}

VELK_VECTORIZED void StoreDifferences(ByteView samples, ByteSpan target) {
    CopyBytes(samples.first(sizeof(Bgr)), target);
    // The difference to the same channel of the pixel before wraps modulo 256: 10 after 250 gives
    // 16, and a reader's addition wraps back to 10. It needs the left neighbour unchanged, so the
    // two buffers must be distinct.
    for (size_t i = sizeof(Bgr); i < target.size(); ++i) target[i] = samples[i] - samples[i - sizeof(Bgr)];
}

void StoreWithAlpha(std::span<const Bgr> pixels, ByteView alphas, ByteSpan target) {
    const auto stored = ViewAs<std::array<uint8_t, 4>>(target);
    for (size_t x = 0; x < pixels.size(); ++x) stored[x] = {pixels[x].R, pixels[x].G, pixels[x].B, alphas[x]};
}

}  // namespace

// Rows are rounded up to whole bytes: 10 pixels of one 3-bit sample are 30 bits and take 4 bytes.
// The size then stays fixed, as the helpers take their length from it.
StoredRows::StoredRows(const TiffPagePlan& plan)
    : plan_(plan),
      row_(DivideRoundingUp(static_cast<size_t>(plan.Image().GetWidth()) * plan.Samples * plan.BitsPerSample, 8)) {}

ByteView StoredRows::Row(int y) {
    const TImageContainer& image = plan_.Image();
    const ByteView line = image.GetScanLine(y);
    switch (image.GetPixelFormat()) {
        case px1Bit: StoreBilevel(line); break;
        case px16Gray:
        case pxRGB48: StoreWords(ViewAs<uint16_t>(line), row_); break;
        // The bitmap holds its inks inverted, while TIFF counts 0 as no ink.
        case pxCMYK: Invert(line, row_); break;
        case pxRGB24: plan_.Quantizer ? StoreIndexes(image.Row(y)) : StoreColors(image.Row(y), y); break;
        // Cutting the line drops the padding at its end.
        default: return line.first(row_.size());
    }
    return row_;
}

void StoredRows::StoreBilevel(ByteView bits) {
    CopyBytes(bits, row_);
    if (plan_.Kind == PhotometricCode::WhiteIsZero) Invert(row_, row_);
    const size_t spareBits = row_.size() * 8 - plan_.Image().GetWidth();
    // The unused bits are cleared after the inversion, which would otherwise set them. A width of
    // 13 leaves 3 spare bits, so the mask is 0xF8.
    row_.back() &= 0xFF << spareBits;
}

void StoredRows::StoreIndexes(std::span<const Bgr> pixels) {
    scratch_.resize(pixels.size());
    if (plan_.Quantizer) plan_.Quantizer->IndexRow(pixels, scratch_);
    if (plan_.BitsPerSample <= 8) return PackSamples(scratch_, plan_.BitsPerSample, row_);
    // The byte fills both halves of a 16-bit sample, so 255 becomes 65535 and byte order does not
    // matter.
    for (size_t i = 0; i < row_.size(); ++i) row_[i] = scratch_[i / 2];
}

void StoredRows::StoreColors(std::span<const Bgr> pixels, int y) {
    const auto convert = [&](RowKind kind) {
        ConvertColorProc(ViewAs<uint8_t>(pixels), RowKind::Bgr, row_, kind, pixels.size(), &plan_.Params);
    };
    if (plan_.Kind == PhotometricCode::Cmyk) {
        // The conversion yields inverted inks, so the row is flipped in place afterwards.
        convert(RowKind::InvertedCmyk);
        Invert(row_, row_);
    } else if (plan_.Kind == PhotometricCode::CieLab) {
        convert(RowKind::CieLab);
    } else if (plan_.WithAlpha) {
        // The plane is known to exist with the picture's size, because WithAlpha is set only after
        // IsSeeThrough has checked both.
        StoreWithAlpha(pixels, plan_.Image().GetAlphaPlane()->GetScanLine(y), row_);
    } else if (plan_.Predictor == kPredictorHorizontal) {
        // The swapped pixels go to the scratch buffer first, because the differences need them
        // unaltered.
        scratch_.resize(row_.size());
        CopyRowSwapRB(ViewAs<Bgr>(ByteSpan(scratch_)), pixels);
        StoreDifferences(scratch_, row_);
    } else {
        CopyRowSwapRB(ViewAs<Bgr>(ByteSpan(row_)), pixels);
    }
}

}  // namespace velk
