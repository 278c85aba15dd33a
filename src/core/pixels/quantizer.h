#pragma once

#include <optional>
#include <variant>

#include "core/pixels/box_split.h"
#include "core/pixels/neu_quant.h"

namespace velk {

// The colours of a 24-bit image in the order in which they first appear, also copied to the start of the palette.
// None when they do not fit in it.
std::optional<std::vector<Bgr>> BuildExactPalette(const TImageContainer& image, std::span<Bgr> palette);
// The first match; -1 for none.
int ExactColorIndex(std::span<const Bgr> colors, Bgr color);

// Chooses a palette for an image, and then tells the index of each of its colours.
class TQuantizer {
public:
    // Fills up to `colorCount` entries (1 to 256) and leaves the others alone. A gray image gets a ramp, a palette
    // image its own entries, and a 24-bit one its exact colours where they fit. The image is not needed afterwards.
    TQuantizer(const TImageContainer& image, std::span<Bgr> palette, int colorCount);

    // For a gray image the index is the scaled gray level, even when the image came with a palette of its own.
    bool IsGray() const { return isGray_; }

    // -1 for a colour that is missing from an exact palette, and the entry count for one missing from the image's own.
    int RGBIndex(Bgr color) const;
    // The same for as many pixels as both rows hold.
    void IndexRow(std::span<const Bgr> row, ByteSpan indexes) const;

private:
    struct ListedColors {
        std::vector<Bgr> Colors;
        int IndexWhenMissing;
    };

    int Search(Bgr color) const;
    int SearchAndRemember(Bgr color) const;

    bool isGray_;
    int colorCount_;
    std::variant<std::monostate, ListedColors, StdQuantizer, NeuQuant> methodState_;
    // Earlier answers by the colour's hash: the packed colour above the index.
    mutable std::vector<uint32_t> answers_;
};

}  // namespace velk
