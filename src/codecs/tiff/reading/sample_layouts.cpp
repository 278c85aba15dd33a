/*
 * Turns decoded rows into pixels of the target bitmap and, where wanted, into alpha.
 * SampleLayoutOf finds the first entry of kLayouts whose test accepts the page, and the entry's
 * function then places each row, relying on the sample count and depth that the test has checked.
 * Several functions rework the sample buffer in place, so alpha has to be taken before the colours
 * are closed up. Where an entry can serve more than one pixel format, its function looks at the
 * row's Format.
 */
#include "codecs/tiff/reading/sample_layouts.h"

#include "core/pixels/color_spaces.h"
#include "core/pixels/convert_color.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

using Code = PhotometricCode;

constexpr size_t kRgbSamples = 3;
constexpr size_t kInkSamples = 4;
// Two lumas and the chroma that they share.
constexpr size_t kLumaPairBytes = 4;
// This software stores 12 bits at the low end of its words.
constexpr std::string_view kTwelveBitSoftware = "Look@Molli v1.1";

size_t SamplesOf(const SampleRow& row) { return row.Page.SamplesPerPixel; }

// Has `convert` make each pixel of the target from that pixel's samples.
template <class Sample, class Convert>
void PlaceEach(const SampleRow& row, ByteSpan target, Convert convert) {
    const auto samples = ViewAs<Sample>(ByteView(row.Samples));
    // The type that convert returns is the pixel type of the target, so a lambda returning another
    // type changes the stride of the writes.
    const auto pixels = ViewAs<std::invoke_result_t<Convert, std::span<const Sample>>>(target);
    const size_t step = SamplesOf(row);
    for (size_t x = 0; x < row.Count; ++x) pixels[x] = convert(samples.subspan(x * step, step));
}

// Closes the row up to the first bytes of each pixel.
ByteSpan KeepLeadingBytes(const SampleRow& row, size_t kept) {
    const size_t step = SamplesOf(row) * row.Page.BitsPerSample / 8;
    // Goes from left to right and is right only while kept is no more than step. For 4 samples cut
    // to 3, pixel 2 moves from byte 8 to byte 6, over bytes that are done with. The first pixel is
    // in place already, and with equal sizes nothing moves.
    for (size_t x = 1; x < row.Count && step != kept; ++x)
        CopyBytes(row.Samples.subspan(x * step, kept), row.Samples.subspan(x * kept));
    return row.Samples.first(row.Count * kept);
}

void Convert(const SampleRow& row, ByteView samples, RowKind kind) {
    ConvertColorProc(samples, kind, row.Target, RowKind::Bgr, row.Count, nullptr);
}

void TakeAlpha(const SampleRow& row, size_t sample, uint8_t flip = 0) {
    // A flip of 255 turns transparency into opacity: 200 becomes 55. Without a mask Alpha is empty
    // and nothing is taken.
    if (!row.Alpha.empty()) PlaceEach<uint8_t>(row, row.Alpha, [=](ByteView s) -> uint8_t { return s[sample] ^ flip; });
}

// The first sample of each pixel, of up to 8 bits.
template <class Convert>
void PlaceByIndex(const SampleRow& row, Convert convert) {
    const auto pixels = ViewAs<std::invoke_result_t<Convert, uint8_t>>(row.Target);
    const unsigned bits = row.Page.BitsPerSample;
    for (size_t x = 0, at = 0; x < row.Count; ++x, at += bits * SamplesOf(row)) {
        // A sample of 3, 5, 6 or 7 bits may lie across two bytes.
        const unsigned pair = row.Samples[at / 8] << 8 | row.Samples[(at + bits - 1) / 8];
        // With 3 bits, pixel 2 starts at bit 6: the pair holds bytes 0 and 1, and a shift by 16 -
        // 3 - 6 = 7 leaves bits 6 to 8. A sample within one byte has that byte in both halves, and
        // the shift picks it from the upper one.
        pixels[x] = convert(static_cast<uint8_t>(pair >> (16 - bits - at % 8) & ((1U << bits) - 1)));
    }
}

void PlaceRgb(const SampleRow& row) { Convert(row, KeepLeadingBytes(row, kRgbSamples), RowKind::Rgb); }

// A lone fourth sample is plain alpha, whatever the page calls it.
void PlaceRgba(const SampleRow& row) {
    TakeAlpha(row, kRgbSamples);
    PlaceRgb(row);
}

// Divides colours by the alpha that they were multiplied with, so Alpha must be filled already. 64
// at alpha 128 gives 127. The divisor is at least 1, so alpha 0 doesn't divide by zero, and a
// colour above its alpha is clamped: 200 at alpha 100 would be 510 and becomes 255.
void UndoAssociatedAlpha(const SampleRow& row) {
    for (size_t x = 0; x < row.Count; ++x)
        for (uint8_t& channel : row.Samples.subspan(x * SamplesOf(row), kRgbSamples))
            channel = ClampByte(channel * 255 / std::max<int>(row.Alpha[x], 1));
}

void PlaceRgbWithExtras(const SampleRow& row) {
    const std::vector<uint32_t>& kinds = row.Page.ExtraSamples;
    // The list of kinds may be shorter or longer than the extra samples, so both bound the loop.
    // Without a mask it doesn't run, and the colours stay as stored.
    for (size_t i = 0; i < std::min(kinds.size(), SamplesOf(row) - kRgbSamples) && !row.Alpha.empty(); ++i) {
        if (kinds[i] == kAssociatedAlpha || kinds[i] == kUnassociatedAlpha) TakeAlpha(row, kRgbSamples + i);
        if (kinds[i] == kAssociatedAlpha) UndoAssociatedAlpha(row);
    }
    PlaceRgb(row);
}

void PlaceRgb48(const SampleRow& row) {
    const ByteView pixels = KeepLeadingBytes(row, sizeof(Rgb48));
    if (row.Format == pxRGB48) {
        CopyBytes(pixels, row.Target);
    } else {
        // TIFFPlaceRows has put the words in native order, so the kind depends on the machine and
        // not on the file.
        Convert(row, pixels, kNativeOrder == ByteOrder::Little ? RowKind::Rgb48 : RowKind::Rgb48Swapped);
    }
}

// These words come from device bitmaps, and are little-endian in files of either byte order.
void PlaceRgb555(const SampleRow& row) {
    PlaceEach<uint16_t>(row, row.Target, [&](std::span<const uint16_t> s) {
        // The words have been read in the file's byte order by now, so for a big-endian file this
        // takes that back.
        const uint16_t word = row.Page.Order == ByteOrder::Big ? SwapBytes(s[0]) : s[0];
        // Moves 5 bits to the top of a byte, and the cast drops the higher fields. 0x7FFF gives
        // 248 for each channel.
        const auto level = [&](int shift) { return static_cast<uint8_t>(word >> shift << 3); };
        return MakeRGB(level(10), level(5), level(0));
    });
}

void PlacePalette(const SampleRow& row) {
    // A palette bitmap keeps the indexes; any other gets the colours they stand for.
    if (row.Format == px8Palette) return PlaceByIndex(row, [](uint8_t index) { return index; });
    PlaceByIndex(row, [&](uint8_t index) { return row.Page.ColorMap[index]; });
}

// Such pages store transparency and not opacity.
void PlacePaletteWithAlpha(const SampleRow& row) {
    TakeAlpha(row, 1, UINT8_MAX);
    PlacePalette(row);
}

void PlaceGray(const SampleRow& row) {
    // Spreads the levels over a byte: 4 bits give a step of 255 / 15 = 17, so 3 becomes 51, or 204
    // when white is zero. With 7 bits the step is 2, and the brightest level is 254.
    const int step = UINT8_MAX / ((1 << row.Page.BitsPerSample) - 1);
    const int flip = row.Page.Photometric == Code::WhiteIsZero ? UINT8_MAX : 0;
    const auto level = [=](uint8_t value) { return static_cast<uint8_t>(value * step ^ flip); };
    if (row.Format == px8Gray) return PlaceByIndex(row, level);
    PlaceByIndex(row, [&](uint8_t value) { return MakeGray(level(value)); });
}

void PlaceGrayWithAlpha(const SampleRow& row) {
    TakeAlpha(row, 1);
    PlaceGray(row);
}

void PlaceGray16(const SampleRow& row) {
    const int flip = row.Page.Photometric == Code::WhiteIsZero ? UINT16_MAX : 0;
    // Brings the highest value to 255 either way: 4095 >> 4 for 12 bits, 65535 >> 8 for 16.
    const int shift = row.Page.Software.starts_with(kTwelveBitSoftware) ? 4 : 8;
    const auto word = [=](std::span<const uint16_t> s) { return static_cast<uint16_t>(s[0] ^ flip); };
    const auto level = [=](std::span<const uint16_t> s) { return static_cast<uint8_t>(word(s) >> shift); };
    if (row.Format == px16Gray) return PlaceEach<uint16_t>(row, row.Target, word);
    // All that a platform bitmap can make of 16 bits.
    if (row.Format == px8Gray) return PlaceEach<uint16_t>(row, row.Target, level);
    PlaceEach<uint16_t>(row, row.Target, [&](std::span<const uint16_t> s) { return MakeGray(level(s)); });
}

void PlaceBilevel(const SampleRow& row) {
    const uint8_t flip = row.Page.Photometric == Code::WhiteIsZero ? UINT8_MAX : 0;
    // Works on eight pixels at once, so the unused bits that end a row are flipped with the rest.
    // In the result 1 is white.
    std::ranges::transform(row.Samples.first(PackedRowBytes(row.Count, 1)), row.Target.begin(),
                           [=](uint8_t pixels) { return pixels ^ flip; });
}

template <class Sample>
void PlaceInks(const SampleRow& row) {
    const bool isNative = row.Format == pxCMYK;
    // For other formats the inks go back into the sample buffer. That works because 4 bytes are
    // never more than a pixel's own samples, so writing doesn't overtake reading.
    PlaceEach<Sample>(row, isNative ? row.Target : row.Samples, [](std::span<const Sample> s) {
        // Keeps the upper byte of the inverted sample: 0x1234 gives 0xED in 16 bits, and 255 gives
        // 0 in 8.
        const auto inverted = [&](size_t ink) { return static_cast<uint8_t>(~s[ink] >> 8 * (sizeof(Sample) - 1)); };
        return Cmyk{inverted(0), inverted(1), inverted(2), inverted(3)};
    });
    if (!isNative) Convert(row, row.Samples, RowKind::InvertedCmyk);
}

void PlaceLab(const SampleRow& row) { Convert(row, row.Samples, RowKind::CieLab); }

void PlaceLumaPairs(const SampleRow& row) {
    const auto pixels = ViewAs<Bgr>(row.Target);
    for (size_t x = 0; x < row.Count; ++x) {
        // Pixel 5 belongs to pair 2, at bytes 8 to 11: its luma is byte 9, and it shares the
        // chroma in bytes 10 and 11 with pixel 4.
        const ByteView pair = row.Samples.subspan(x / 2 * kLumaPairBytes, kLumaPairBytes);
        pixels[x] = YCbCrToRGBPixel(pair[x % 2], pair[2], pair[3]);
    }
}

bool Is(const TTIFFVars& page, Code photometric, int samples, int bits) {
    return page.Photometric == photometric && page.Has(samples, bits);
}

// The count is exclusive, so for inks the table passes one less than the four it needs.
bool HasMoreThan(const TTIFFVars& page, Code photometric, int samples) {
    return page.Photometric == photometric && page.SamplesPerPixel > samples && page.BitsPerSample == 8;
}

bool IsIndexed(const TTIFFVars& page) {
    return page.Photometric == Code::Palette && !page.ColorMap.empty() && page.BitsPerSample >= 1 &&
           page.BitsPerSample <= 8;
}

bool IsShallowGray(const TTIFFVars& page) {
    return page.IsGray() && (page.Has(1, 2) || page.Has(1, 4) || page.Has(1, 7));
}

// Covers chroma halved across but not down; other subsamplings have no layout.
bool HasLumaPairs(const TTIFFVars& page) {
    return Is(page, Code::YCbCr, 3, 8) && page.YCbCrSubsampling[0] == 2 && page.YCbCrSubsampling[1] == 1;
}

// The first match wins.
constexpr SampleLayout kLayouts[] = {
    {[](const TTIFFVars& p) { return Is(p, Code::Rgb, 3, 8); }, PlaceRgb},
    {[](const TTIFFVars& p) { return Is(p, Code::Rgb, 4, 8); }, PlaceRgba, pxRGB24, true},
    {[](const TTIFFVars& p) { return HasMoreThan(p, Code::Rgb, 4) && !p.ExtraSamples.empty(); }, PlaceRgbWithExtras,
     pxRGB24, true},
    {[](const TTIFFVars& p) { return Is(p, Code::Rgb, 3, 16); }, PlaceRgb48, pxRGB48},
    {[](const TTIFFVars& p) { return Is(p, Code::Rgb, 4, 16); }, PlaceRgb48},
    {[](const TTIFFVars& p) { return Is(p, Code::Rgb, 1, 16); }, PlaceRgb555},
    {[](const TTIFFVars& p) { return IsIndexed(p) && p.Has(2, 8); }, PlacePaletteWithAlpha, pxRGB24, true},
    {[](const TTIFFVars& p) { return IsIndexed(p) && p.Has(1, 8); }, PlacePalette, px8Palette},
    {IsIndexed, PlacePalette},
    {[](const TTIFFVars& p) { return p.IsGray() && p.Has(1, 8); }, PlaceGray, px8Gray},
    {IsShallowGray, PlaceGray},
    {[](const TTIFFVars& p) { return p.IsGray() && p.Has(2, 8); }, PlaceGrayWithAlpha, pxRGB24, true},
    {[](const TTIFFVars& p) { return p.IsGray() && p.Has(1, 16); }, PlaceGray16, px16Gray},
    {[](const TTIFFVars& p) { return p.IsGray() && p.Has(1, 1); }, PlaceBilevel, px1Bit},
    {[](const TTIFFVars& p) { return HasMoreThan(p, Code::Cmyk, kInkSamples - 1); }, PlaceInks<uint8_t>, pxCMYK},
    {[](const TTIFFVars& p) { return Is(p, Code::Cmyk, kInkSamples, 16); }, PlaceInks<uint16_t>, pxCMYK},
    {[](const TTIFFVars& p) { return Is(p, Code::CieLab, 3, 8); }, PlaceLab},
    {HasLumaPairs, PlaceLumaPairs},
};

}  // namespace

const SampleLayout* SampleLayoutOf(const TTIFFVars& page) {
    // Comes before the tests, so that no layout is given for a count of 0 and the bits per pixel
    // stay within bounds for DecodedRowBytes.
    if (page.SamplesPerPixel < 1 || page.SamplesPerPixel > UINT16_MAX) return nullptr;
    const SampleLayout* layout =
        std::ranges::find_if(kLayouts, [&](const SampleLayout& candidate) { return candidate.Matches(page); });
    return layout != std::end(kLayouts) ? layout : nullptr;
}

uint64_t DecodedRowBytes(const TTIFFVars& page, int width) {
    // An odd width still takes a whole last pair: 5 pixels are 3 pairs, or 12 bytes, where 3 full
    // samples each would make 15.
    if (HasLumaPairs(page)) return DivideRoundingUp(width, 2) * kLumaPairBytes;
    return PackedRowBytes(width, page.SamplesPerPixel * page.BitsPerSample);
}

}  // namespace velk
