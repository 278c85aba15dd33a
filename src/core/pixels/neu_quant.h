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
    // The same for as many pixels as both rows hold.
    void IndexRow(std::span<const Bgr> row, ByteSpan indexes) const;

private:
    // Colours are answered a cube of 4 x 4 x 4 at a time. Neighbouring pixels of a photograph seldom have the same
    // colour but mostly ones of the same cube, and only a few entries can be the nearest to some colour of a cube.
    // Answering a cube takes about as long as searching for a few colours, so a cube is answered once its colours have
    // been asked for that often, and pictures whose colours lie thinly spread lose nothing.
    static constexpr int kCubeBits = 2, kCubeSide = 1 << kCubeBits, kCubeColors = kCubeSide * kCubeSide * kCubeSide;
    static constexpr uint16_t kAsksBeforeAnswers = 4;
    using CubeAnswers = std::array<uint8_t, kCubeColors>;
    // Their answers take 4 MB at most; the colours of further cubes are searched one at a time.
    static constexpr size_t kMostCubes = UINT16_MAX + 1 - kAsksBeforeAnswers;
    static constexpr int kPlaceBits = 8 - kCubeBits;  // Of a cube's place along one channel.

    static constexpr unsigned CubeOf(Bgr color) {
        return (color.R >> kCubeBits << kPlaceBits | color.G >> kCubeBits) << kPlaceBits | color.B >> kCubeBits;
    }
    // Its colours run by blue, then red, then green, so that each plane of one green lies together.
    static constexpr unsigned PlaceInCube(Bgr color) {
        constexpr int kMask = kCubeSide - 1;
        return ((color.G & kMask) << kCubeBits | (color.R & kMask)) << kCubeBits | (color.B & kMask);
    }

    void SortByGreen(std::span<const Bgr> palette);
    int FindNearest(Bgr color, int start) const;
    void AnswerCube(Bgr first, CubeAnswers& answers) const;

    // One array for each channel, so that a search becomes vector code. Unused entries lie too far to be chosen.
    struct Channels {
        alignas(32) std::array<int16_t, kMostEntries> B, G, R;
    };

    Channels sorted_;
    Bytes indexes_;
    std::array<uint8_t, 256> searchStart_{};  // For each green.
    // For each green, and one past the greenest: the first sorted entry of that green or greener.
    std::array<uint16_t, 257> firstOfGreen_{};
    // For each cube, how often its colours have been asked for, or after kAsksBeforeAnswers its place among the
    // answered cubes.
    mutable std::vector<uint16_t> cubeOf_ = std::vector<uint16_t>(size_t{1} << 3 * kPlaceBits);
    mutable std::vector<CubeAnswers> cubes_;
};

}  // namespace velk
