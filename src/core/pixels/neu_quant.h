#pragma once

#include "core/image/image_container.h"

namespace velk {

// Dekker's NeuQuant: a chain of neurons, one for each palette entry, is drawn toward samples of the image.
class NeuQuant {
public:
    static constexpr size_t kMostEntries = 256;

    // The image is 24-bit, and the palette has 1 to 256 entries, all of which are filled. One pixel in `quality` is
    // learned from; a negative quality chooses by the image's size.
    NeuQuant(const TImageContainer& image, std::span<Bgr> palette, int quality);

    // The entry nearest by the sum of the channels' differences.
    int NeuQuantIndex(Bgr color) const;

private:
    void SortByGreen(std::span<const Bgr> palette);
    int FindNearest(Bgr color, int start) const;

    // One array for each channel, so that a search becomes vector code. Unused entries lie too far to be chosen.
    struct Channels {
        alignas(32) std::array<int16_t, kMostEntries> B, G, R;
    };

    Channels sorted_;
    Bytes indexes_;
    std::array<uint8_t, 256> searchStart_{};  // For each green.
    // For each green, and one past the greenest: the first sorted entry of that green or greener.
    std::array<uint16_t, 257> firstOfGreen_{};
};

}  // namespace velk
