/*
 * Reduces an image of exactly two colours to one bit a pixel, and offers a nearest-colour search
 * and a bitwise inversion for bitmaps. The reduction makes one pass and gives up at the third
 * colour.
 */
#include "core/pixels/few_colors.h"

#include "core/pixels/color_spaces.h"
#include "core/util/bits.h"
#include "platform/base/numbers.h"

namespace velk {

std::optional<TwoColorBitmap> ConvertToTwoColorBitmap(const TImageContainer& image) {
    if (image.IsEmpty()) return std::nullopt;
    auto bits = std::make_unique<TImageContainer>(image.GetWidth(), image.GetHeight(), px1Bit);
    if (bits->IsEmpty()) throw std::bad_alloc();

    const Bgr first = GetPixelAsRGB(image, 0, 0);
    std::optional<Bgr> second;
    std::vector<Bgr> buffer;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::span<const Bgr> pixels = image.RowAsRGB(y, buffer);
        const ByteSpan row = bits->GetScanLine(y);
        for (size_t x = 0; x < pixels.size(); ++x) {
            // Pixels of the first colour write nothing, so the new bitmap has to start out with
            // all its bits 0.
            if (pixels[x] == first) continue;
            // Until a second colour is known, value_or yields the pixel itself and the test lets
            // it through.
            if (second.value_or(pixels[x]) != pixels[x]) return std::nullopt;
            second = pixels[x];
            SetBit(row, x, true);
        }
    }
    if (!second) return std::nullopt;

    const auto gray = [](Bgr color) { return Round(WeightedGray(color) / 100.0); };
    if (gray(*second) >= gray(first)) return TwoColorBitmap{std::move(bits), first, *second};
    // The second colour is darker here, so bits and colours are swapped together: white first and
    // black second ends with black as bit 0.
    InvertWords(*bits);
    return TwoColorBitmap{std::move(bits), *second, first};
}

int NearestPaletteIndex(std::span<const Bgr> palette, Bgr color) {
    const auto nearest = std::ranges::min_element(palette, {}, [&](Bgr entry) {
        return std::abs(entry.B - color.B) + std::abs(entry.G - color.G) + std::abs(entry.R - color.R);
    });
    // An empty palette also gives 0, which is then no valid index.
    return static_cast<int>(nearest - palette.begin());
}

void InvertWords(TImageContainer& image) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (uint8_t& byte : image.GetScanLine(y).first(image.GetRowBytes() / 2 * 2)) byte = ~byte;
}

}  // namespace velk
