/*
 * Converts whole pictures between pixel formats and answers questions about single pixels and
 * grayness. RGB is the common ground: RowAsRGB decodes a row and EncodePixels stores it in the
 * target format. SetPixelFormat rebuilds the picture in the new format; for a palette it first
 * tries to index the exact colours and falls back on a fixed colour cube when there are too many.
 */
#include "core/image/image_container.h"
#include "core/pixels/color_spaces.h"
#include "core/util/value_set.h"

namespace velk {
namespace {

void ConvertPixels(const TImageContainer& source, TImageContainer& target) {
    std::vector<Bgr> buffer;
    for (int y = 0; y < source.GetHeight(); ++y) {
        if (target.GetPixelFormat() == pxRGB24) {
            DecodePixels(source.GetPixelFormat(), source.GetScanLine(y), source.GetPalette(), target.Row(y));
        } else {
            EncodePixels(target.GetPixelFormat(), source.RowAsRGB(y, buffer), target.GetScanLine(y));
        }
    }
}

// False when there are more colours than a palette holds.
bool IndexExactly(const TImageContainer& source, TImageContainer& target) {
    TValueSet colors(10);
    ColorTable palette{};
    std::vector<Bgr> buffer;
    for (int y = 0; y < source.GetHeight(); ++y) {
        uint8_t* index = target.GetScanLine(y).data();
        for (const Bgr color : source.RowAsRGB(y, buffer)) {
            // The check below relies on items being numbered from 0 in order of first appearance,
            // so that the first colour too many gets exactly palette.size(). Rows indexed up to
            // then are overwritten by IndexInColorCube.
            const size_t item = colors.Insert(ToPackedColor(color)).Item;
            if (item == palette.size()) return false;
            palette[item] = color;
            *index++ = static_cast<uint8_t>(item);
        }
    }
    target.SetPalette(palette);
    return true;
}

void IndexInColorCube(const TImageContainer& source, TImageContainer& target) {
    // The levels are 0, 51, 102, 153, 204 and 255, which makes 6 * 6 * 6 = 216 palette entries.
    constexpr int kLevels = 6, kStep = 255 / (kLevels - 1);
    ColorTable palette{};
    for (int i = 0; i < kLevels * kLevels * kLevels; ++i)
        palette[i] = MakeRGB(i / kLevels / kLevels * kStep, i / kLevels % kLevels * kStep, i % kLevels * kStep);
    target.SetPalette(palette);

    // Rounds to the nearest level: 130 gives (130 + 25) / 51 = 3, which stands for 153. The colour
    // (130, 0, 255) gets index (3 * 6 + 0) * 6 + 5 = 113, where the palette holds (153, 0, 255).
    const auto level = [](int sample) { return (sample + kStep / 2) / kStep; };
    std::vector<Bgr> buffer;
    for (int y = 0; y < source.GetHeight(); ++y)
        std::ranges::transform(source.RowAsRGB(y, buffer), target.GetScanLine(y).begin(), [&](Bgr color) {
            return static_cast<uint8_t>((level(color.R) * kLevels + level(color.G)) * kLevels + level(color.B));
        });
}

template <class Pixel>
bool IsGray(const Pixel& pixel) {
    return pixel.B == pixel.G && pixel.G == pixel.R;
}

template <class Pixel>
bool AllPixelsGray(const TImageContainer& bitmap) {
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        if (!std::ranges::all_of(bitmap.Row<Pixel>(y), IsGray<Pixel>)) return false;
    return true;
}

}  // namespace

// The result points into the picture or into the buffer, so use it before asking for the next row.
std::span<const Bgr> TImageContainer::RowAsRGB(int y, std::vector<Bgr>& buffer) const {
    if (GetPixelFormat() == pxRGB24) return Row(y);
    buffer.resize(GetWidth());
    DecodePixels(GetPixelFormat(), GetScanLine(y), GetPalette(), buffer);
    return buffer;
}

void TImageContainer::SetPixelFormat(TPixelFormatKind format) {
    if (format == GetPixelFormat()) return;
    if (IsEmpty() || format == pxNoFormat) {
        Clear();
        if (location_ != slTBitmap) storage_.Format = format;
        return;
    }
    Rebuild(GetSize(), format, [&](TImageContainer& fresh) {
        if (format != px8Palette) {
            ConvertPixels(*this, fresh);
        } else if (!IndexExactly(*this, fresh)) {
            IndexInColorCube(*this, fresh);
        }
    });
}

void TImageContainer::ConvertTo1Bit(TImageContainer& target) const {
    if (!target.HasShape(GetSize(), px1Bit)) throw std::bad_alloc();
    ConvertPixels(*this, target);
}

Bgr GetPixelAsRGB(const TImageContainer& bitmap, int x, int y) {
    if (bitmap.IsEmpty()) return kBlack;
    alignas(float) std::array<uint8_t, 8> stored{};
    // The pixel is moved to position 0 of a small aligned buffer, so that DecodePixels can treat
    // it as a row of one.
    CopyPixel(bitmap.GetBitsPerPixel(), bitmap.GetScanLine(y), x, stored, 0);
    Bgr color;
    DecodePixels(bitmap.GetPixelFormat(), stored, bitmap.GetPalette(), {&color, 1});
    return color;
}

bool IsGrayImage(const TImageContainer& bitmap) {
    switch (bitmap.GetPixelFormat()) {
        // Unused palette entries count too, so a single coloured one makes the answer false.
        case px8Palette: return std::ranges::all_of(bitmap.GetPalette(), IsGray<Bgr>);
        case pxRGB24: return AllPixelsGray<Bgr>(bitmap);
        case pxRGB32: return AllPixelsGray<Bgra>(bitmap);
        case pxRGB48: return AllPixelsGray<Rgb48>(bitmap);
        default: return true;
    }
}

}  // namespace velk
