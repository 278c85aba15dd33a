#pragma once

#include "modules/imaging/tiff/page_layout.h"

namespace velk::imaging {

// Turns rows of gray, palette, RGB or CMYK samples of up to 16 bits into 24-bit pixels over white.
class RowConverter {
public:
    explicit RowConverter(const PageLayout& page) : page_(page) {}

    // One stored row that holds all samples, or on a planar page one for each channel. None is shorter than `row`.
    void Convert(std::span<const ByteView> stored, std::span<Bgr> row);

private:
    static constexpr size_t kMostChannels = 5;

    void Separate(std::span<const ByteView> stored, size_t width);
    void MixColors(std::span<Bgr> row) const;
    void ComposeOverWhite(std::span<Bgr> row) const;

    const PageLayout& page_;
    std::array<std::vector<uint16_t>, kMostChannels> levels_;
};

}  // namespace velk::imaging
