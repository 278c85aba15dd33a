/*
 * Builds a palette for an image and maps colours to its entries. The constructor settles on one
 * method and keeps its state in methodState_; a gray image needs none, since its index is
 * computed. Listed colours are searched linearly, with earlier answers kept in a hash table, while
 * the box and neuron methods answer for themselves.
 */
#include "core/pixels/quantizer.h"

#include "core/params/settings.h"
#include "core/pixels/color_spaces.h"
#include "core/util/value_set.h"

namespace velk {
namespace {

constexpr int kLevels = 256;
constexpr int kMethodBoxSplit = 1, kFewestNeurons = 128;
// The remembered answers are those of listed colours, of which there are at most 256.
constexpr unsigned kSlotBits = 12;

// A negative setting decides by palette size: 16 colours use the box split, 256 the neurons.
constexpr bool UsesBoxSplit(int colorCount) {
    return QuantizerMethod < 0 ? colorCount < kFewestNeurons : QuantizerMethod == kMethodBoxSplit;
}

// The product wraps at 32 bits and is then scaled to the slot count, so the result is below
// slotCount. With 4096 slots this takes the top 12 bits: packed colour 1 lands in slot 0x9E3, or
// 2531.
size_t SlotOf(uint32_t packedColor, size_t slotCount) {
    constexpr uint32_t kGoldenRatio = 0x9E3779B1;
    return uint64_t{packedColor * kGoldenRatio} * slotCount >> 32;
}

std::vector<uint32_t> NoAnswers() {
    std::vector<uint32_t> answers(1u << kSlotBits);
    // A zero reads as an answer for black, but only in the slot where black is looked for.
    answers[SlotOf(0, answers.size())] = UINT32_MAX;
    // The marker in slot 0 reads as packed colour 0xFFFFFF, but that colour is looked for in slot
    // 300, so it matches nothing.
    return answers;
}

}  // namespace

std::optional<std::vector<Bgr>> BuildExactPalette(const TImageContainer& image, std::span<Bgr> palette) {
    if (image.GetPixelFormat() != pxRGB24) return std::nullopt;
    TValueSet seen(16);
    std::vector<Bgr> colors;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (const Bgr color : image.Row(y))
            if (seen.Add(ToPackedColor(color))) colors.push_back(color);
        // Checked after each row, so a picture of many colours is given up early; the palette is
        // still untouched then.
        if (colors.size() > palette.size()) return std::nullopt;
    }
    std::ranges::copy(colors, palette.begin());
    return colors;
}

int ExactColorIndex(std::span<const Bgr> colors, Bgr color) {
    const auto match = std::ranges::find(colors, color);
    return match == colors.end() ? -1 : static_cast<int>(match - colors.begin());
}

TQuantizer::TQuantizer(const TImageContainer& image, std::span<Bgr> palette, int colorCount)
    : isGray_(IsGrayImage(image)), colorCount_(colorCount) {
    if (colorCount < 1 || colorCount > std::min<ptrdiff_t>(kLevels, std::ssize(palette)))
        throw ERangeError("no palette of that size");
    // The exact colours must now fit in colorCount entries, even if the caller's palette is
    // longer.
    palette = palette.first(colorCount);

    if (image.GetPixelFormat() == px8Palette) {
        const auto own = std::span(image.GetPalette()).first(image.GetPaletteCount());
        std::copy_n(image.GetPalette().begin(), colorCount, palette.begin());
        methodState_ = ListedColors{{own.begin(), own.end()}, image.GetPaletteCount()};
    } else if (isGray_) {
        // The ramp matches the index formula in RGBIndex: with 16 entries, level 100 gives index
        // 6, whose entry is gray 96.
        for (int i = 0; i < colorCount; ++i) palette[i] = MakeGray(kLevels * i / colorCount);
    } else if (std::optional<std::vector<Bgr>> exact = BuildExactPalette(image, palette)) {
        methodState_ = ListedColors{std::move(*exact), -1};
    } else if (image.GetPixelFormat() == pxRGB24) {
        if (UsesBoxSplit(colorCount)) {
            methodState_.emplace<StdQuantizer>(image, palette);
        } else {
            methodState_.emplace<NeuQuant>(image, palette, NeuQuantQuality);
        }
    }
    answers_ = NoAnswers();
}

int TQuantizer::RGBIndex(Bgr color) const {
    // The channels of a gray are equal, so red alone will do.
    if (isGray_) return color.R * colorCount_ / kLevels;
    if (const auto* boxes = std::get_if<StdQuantizer>(&methodState_)) return boxes->StdQuantColorIndex(color);
    if (const auto* network = std::get_if<NeuQuant>(&methodState_)) return network->NeuQuantIndex(color);
    const uint32_t packed = ToPackedColor(color), answer = answers_[SlotOf(packed, answers_.size())];
    return answer >> 8 == packed ? static_cast<uint8_t>(answer) : SearchAndRemember(color);
}

void TQuantizer::IndexRow(std::span<const Bgr> row, ByteSpan indexes) const {
    if (const auto* network = std::get_if<NeuQuant>(&methodState_)) return network->IndexRow(row, indexes);
    const size_t count = std::min(row.size(), indexes.size());
    for (size_t x = 0; x < count; ++x) indexes[x] = static_cast<uint8_t>(RGBIndex(row[x]));
}

int TQuantizer::Search(Bgr color) const {
    const auto* listed = std::get_if<ListedColors>(&methodState_);
    // Without a list there is nothing to search, and each colour gets entry 0.
    if (listed == nullptr) return 0;
    const int index = ExactColorIndex(listed->Colors, color);
    return index < 0 ? listed->IndexWhenMissing : index;
}

int TQuantizer::SearchAndRemember(Bgr color) const {
    const int index = Search(color);
    const uint32_t packed = ToPackedColor(color);
    // Only an index that fits in the low byte is remembered; -1 or 256 would spill into the
    // colour's bits. A colour sharing the slot replaces the earlier one. The table changes in a
    // const method, so concurrent calls on one quantizer must be kept apart.
    if (std::in_range<uint8_t>(index)) answers_[SlotOf(packed, answers_.size())] = packed << 8 | index;
    return index;
}

}  // namespace velk
