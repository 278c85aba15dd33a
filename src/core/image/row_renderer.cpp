/*
 * Draws one source row at a time onto a span of 24-bit target pixels. Render picks the wanted
 * columns in their stored format, decodes them into colors_, applies contrast, channel offsets and
 * the blend operator where needed, and finally mixes the result with the target by alpha. picked_
 * and colors_ are working buffers that each call overwrites, so one renderer can't draw two rows
 * at the same time.
 */
#include "core/image/row_renderer.h"

#include "core/pixels/color_spaces.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr int kOpaque = 255;

bool HasAdjustments(const TImageContainer& source, TBlendMode blend) {
    const TPixelFormatKind format = source.GetPixelFormat();
    return (format == pxRGB24 || format == pxRGB32 || format == pxRGB48) &&
           (source.ChannelOffsetsOn || source.ContrastAmount != 0 || blend != TBlendMode::Copy);
}

template <class Sample>
void DecodeThroughWindow(const TImageContainer& source, ByteView stored, std::span<Bgr> colors) {
    // Integer samples get whole bounds, so a low of 10.7 counts as 10; float samples keep the
    // fraction.
    const auto bound = [](double level) { return std::integral<Sample> ? std::trunc(level) : level; };
    const double low = bound(source.DisplayLow), high = bound(source.DisplayHigh);
    const double range = source.DisplayHigh - source.DisplayLow;
    std::ranges::transform(ViewAs<Sample>(stored).first(colors.size()), colors.begin(), [&](double level) {
        // With a window from 50 to 150, a level of 100 gives 50 / 100 * 255, truncated to 127.
        // Levels outside the window are held at its ends, black and white.
        return MakeGray(Trunc((std::min(std::max(level, low), high) - low) / range * 255));
    });
}

// The shift alone would stop one short of an opaque pixel's value.
constexpr uint8_t MixChannel(int over, int under, int alpha) {
    return alpha == kOpaque ? over : under + (alpha * (over - under) >> 8);
}

}  // namespace

// An alpha plane marked Opaque is passed over, which spares the mixing. Columns that each follow
// the one before form a single run, but only from 8 bits up, as a 1-bit pixel need not start on a
// byte.
RowRenderer::RowRenderer(const TImageContainer& source, std::span<const int> columns, const RenderOptions& options)
    : source_(source),
      alphaPlane_(options.UseAlpha && source.HasAlpha() && !source.GetAlphaPlane()->Opaque ? source.GetAlphaPlane()
                                                                                           : nullptr),
      columns_(columns),
      transparency_(options.Transparency),
      blend_(SelectBlendOperator(options.Blend)),
      adjusts_(HasAdjustments(source, options.Blend)),
      isOneRun_(!columns.empty() && source.GetBitsPerPixel() >= 8 &&
                std::ranges::adjacent_find(columns, [](int a, int b) { return b != a + 1; }) == columns.end()),
      picked_(PackedRowBytes(columns.size(), source.GetBitsPerPixel())),
      colors_(columns.size()) {}

void RowRenderer::Render(int sourceRow, std::span<Bgr> target) {
    const ByteView stored = PickColumns(sourceRow);
    Decode(stored);
    if (adjusts_) {
        Adjust(stored);
        // The blend sees the target as it was before this row, so it has to run before Mix or the
        // copy writes there.
        std::ranges::transform(colors_, target, colors_.begin(), blend_);
    }
    if (alphaPlane_ != nullptr || transparency_ < kOpaque) return Mix(sourceRow, target);
    std::ranges::copy(colors_, target.begin());
}

ByteView RowRenderer::PickColumns(int sourceRow) {
    const ByteView row = source_.GetScanLine(sourceRow);
    const unsigned bits = source_.GetBitsPerPixel();
    // Columns 5, 6 and 7 of a 24-bit row are lent as the 9 bytes from offset 15, without a copy.
    if (isOneRun_) return row.subspan(size_t{bits} / 8 * columns_.front(), picked_.size());
    for (size_t x = 0; x < columns_.size(); ++x) CopyPixel(bits, row, columns_[x], picked_, x);
    return picked_;
}

void RowRenderer::Decode(ByteView stored) {
    const TPixelFormatKind format = source_.GetPixelFormat();
    // Equal bounds mean no window, which also keeps the division by the range away from zero.
    if (source_.DisplayHigh != source_.DisplayLow) {
        if (format == px8Gray) return DecodeThroughWindow<uint8_t>(source_, stored, colors_);
        if (format == px16Gray) return DecodeThroughWindow<uint16_t>(source_, stored, colors_);
        if (format == px32f) return DecodeThroughWindow<float>(source_, stored, colors_);
    }
    DecodePixels(format, stored, source_.GetPalette(), colors_);
}

void RowRenderer::Adjust(ByteView stored) {
    const double amount = source_.ContrastAmount;
    // An amount of 10 doubles the distance from the middle, -25 halves it (1 - 5 / 10), and -100
    // leaves a flat gray.
    const double factor = amount < 0 ? 1 - std::sqrt(-amount) / 10 : amount / 10 + 1;
    const auto eachChannel = [&](auto pixels, auto adjust) {
        const std::array<int, 4>& offsets = source_.ChannelOffsets;
        std::ranges::transform(pixels, colors_.begin(), [&](auto pixel) {
            return MakeRGB(adjust(1.0 * pixel.R + offsets[0]), adjust(1.0 * pixel.G + offsets[1]),
                           adjust(1.0 * pixel.B + offsets[2]));
        });
    };
    // Starts again from the stored samples to keep their 16 bits until the end. The offsets are
    // therefore added on the 16-bit scale, where 256 equals one step of the 8-bit result.
    if (source_.GetPixelFormat() == pxRGB48) {
        constexpr int kMiddle = 32768;
        eachChannel(ViewAs<Rgb48>(stored),
                    [&](double level) { return ClampByte(Trunc((level - kMiddle) * factor + kMiddle) >> 8); });
    } else {
        constexpr int kMiddle = 128, kOne = 65536;
        const double fixedFactor = std::trunc(factor * kOne) / kOne;
        // The distance is truncated before the middle is added back: level 101 at factor 1.5 gives
        // -40.5, then -40, then 88.
        eachChannel(std::span(colors_),
                    [&](double level) { return ClampByte(Trunc<int16_t>((level - kMiddle) * fixedFactor) + kMiddle); });
    }
}

void RowRenderer::Mix(int sourceRow, std::span<Bgr> target) {
    std::vector<Bgr> buffer;
    // Without an alpha plane the buffer is still empty, and the loop takes that as a sign to use
    // the transparency alone.
    const std::span<const Bgr> alphas = alphaPlane_ != nullptr ? alphaPlane_->RowAsRGB(sourceRow, buffer) : buffer;
    for (size_t x = 0; x < target.size(); ++x) {
        // The plane is indexed by source column, not by target position. The lower value wins:
        // transparency 200 with alpha 90 mixes at 90.
        const int alpha = alphas.empty() ? transparency_ : std::min(transparency_, alphas[columns_[x]].G);
        const Bgr over = colors_[x], under = target[x];
        target[x] = {MixChannel(over.B, under.B, alpha), MixChannel(over.G, under.G, alpha),
                     MixChannel(over.R, under.R, alpha)};
    }
}

}  // namespace velk
