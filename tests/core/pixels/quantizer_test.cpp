/*
 * Checks the choice of a palette and the mapping of colours to its entries. A slow, plain NeuQuant
 * serves as the reference: it learns a palette from the same pixels, and both the palette and the
 * index of each colour asked must match the quantizer exactly. Random pictures come from fixed
 * seeds, so a failure repeats. The other tests cover the methods for simple images and the packing
 * of rows that uses the quantizer's indexes.
 */
#include "core/pixels/quantizer.h"

#include <random>

#include "core/pixels/pack_row.h"
#include "support/containers.h"

namespace velk {
namespace {

Picture Noise(TSize size) {
    std::minstd_rand random(7);
    Picture picture = Solid(size, kBlack);
    for (Bgr& pixel : picture.Pixels) pixel = PlatformColorToRGB(random());
    return picture;
}

// NeuQuant step by step as it was published, with its bias array and its start table.
class PlainNeuQuant {
public:
    // The initializers use the parameter size, because the member size_ is declared last and has
    // no value yet when they run.
    PlainNeuQuant(const std::vector<Bgr>& pixels, int size, int factor)
        : net_(size), bias_(size), frequency_(size, 65536 / size), size_(size) {
        // Neurons start evenly along the gray diagonal, with channels held at 16 times their
        // value. The fourth number is the palette index and survives the later sorting.
        for (int i = 0; i < size; ++i) net_[i] = {i * 4096 / size, i * 4096 / size, i * 4096 / size, i};
        const int count = static_cast<int>(pixels.size()), samples = count / factor;
        // The step must not share a factor with the pixel count. For 499 x 5 = 2495 pixels a step
        // of 499 would visit only 5 of them, so 491 is taken.
        const int step = 3 * count % 499 != 0 ? 499 : 491;
        int alpha = 1024, radius = size / 8 * 64;
        for (int i = 1, p = 0; i <= samples; ++i, p = (p + step) % count) {
            Teach({pixels[p].B * 16, pixels[p].G * 16, pixels[p].R * 16}, alpha, radius >= 128 ? radius / 64 : 0);
            // Alpha and radius shrink about a hundred times in all. With fewer than 100 samples
            // the division gives 0, and max keeps the remainder defined.
            if (i % std::max(samples / 100, 1) != 0) continue;
            alpha -= alpha / (30 + (factor - 1) / 3);
            radius -= radius / 30;
        }
        for (Neuron& n : net_) {
            // Rounds back to 8 bits; 4095 would give 256, hence the limit. The palette is filled
            // before BuildStarts, which reorders the neurons.
            for (int c = 0; c < 3; ++c) n[c] = std::min(255, (n[c] + 8) >> 4);
            Palette.push_back(MakeRGB(n[2], n[1], n[0]));
        }
        BuildStarts();
    }

    int IndexOf(Bgr color) const {
        int least = 1000, best = -1;
        const auto visit = [&](const Neuron& n) {
            const int distance = Distance(n, {color.B, color.G, color.R});
            if (distance < least) std::tie(least, best) = std::pair(distance, n[3]);
        };
        // Walks outwards from the start in both directions, upper entry first. Only a smaller
        // distance replaces the best, so on a tie the entry visited first wins and the starting
        // point affects the answer. The first visit always sets best, as no distance exceeds 765.
        for (int i = starts_[color.G], j = i - 1; i < size_ || j >= 0; ++i, --j) {
            if (i < size_) visit(net_[i]);
            if (j >= 0) visit(net_[j]);
        }
        return best;
    }

    std::vector<Bgr> Palette;

private:
    using Neuron = std::array<int, 4>;

    static int Distance(Neuron a, Neuron b) { return abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]); }

    void Teach(Neuron sample, int alpha, int rad) {
        std::vector<int> plain, biased;
        for (int i = 0; i < size_; ++i) {
            plain.push_back(Distance(net_[i], sample));
            // The bias has 16 fraction bits and the distance 4, hence the shift by 12. It is read
            // before this sample changes it, and the bias takes its share of the frequency before
            // that is reduced.
            biased.push_back(plain[i] - (bias_[i] >> 12));
            bias_[i] += frequency_[i] >> 10 << 10;
            frequency_[i] -= frequency_[i] >> 10;
        }
        const auto nearest = std::ranges::min_element(plain) - plain.begin();
        frequency_[nearest] += 64;
        bias_[nearest] -= 65536;
        // The winner by biased distance is the one that moves, while the truly nearest was charged
        // above. A neuron that is nearest too often thus lets others learn.
        const int winner = static_cast<int>(std::ranges::min_element(biased) - biased.begin());
        for (int i = 0; i < size_; ++i) {
            const int k = abs(i - winner);
            // The pull falls with the square of the distance from the winner: at rad 32 and k 16
            // the factor is 192 of 256. With rad 0 only the winner moves and the division by zero
            // is not reached.
            const int power = k == 0 ? alpha * 256 : k < rad ? alpha * ((rad * rad - k * k) * 256 / (rad * rad)) : 0;
            for (int c = 0; c < 3 && power != 0; ++c) net_[i][c] -= (net_[i][c] - sample[c]) * power / 262144;
        }
    }

    void BuildStarts() {
        int green = 0, start = 0;
        // Sorts by green and records the starts in the same pass, since position i is final after
        // its swap. With greens 0, 0, 5 the change at i = 2 gives starts_[0] = (0 + 2) / 2 = 1 and
        // starts_[1] to starts_[4] = 2.
        for (int i = 0; i < size_; ++i) {
            int smallest = i;
            for (int j = i + 1; j < size_; ++j) smallest = net_[j][1] < net_[smallest][1] ? j : smallest;
            std::swap(net_[i], net_[smallest]);
            if (net_[i][1] == green) continue;
            starts_[green] = (start + i) / 2;
            while (++green < net_[i][1]) starts_[green] = i;
            start = i;
        }
        starts_[green] = (start + size_ - 1) / 2;
        while (++green < 256) starts_[green] = size_ - 1;
    }

    std::vector<Neuron> net_;
    std::vector<int> bias_, frequency_;
    std::array<int, 256> starts_{};
    int size_;
};

TEST(Quantizer, NeuQuantGivesThePublishedAnswers) {
    struct Case {
        Picture Image;
        int Colors, SampleFactor;
    };
    // The sample factor goes to the reference alone; the quantizer has to arrive at the same one
    // from the image.
    const Case cases[] = {{Noise({20, 17}), 256, 1}, {Noise({499, 5}), 255, 2}, {Gradient({110, 100}), 128, 3}};
    for (const Case& c : cases) {
        TImageContainer image;
        Paint(image, c.Image);
        std::vector<Bgr> palette(c.Colors);
        const TQuantizer quantizer(image, palette, c.Colors);
        const PlainNeuQuant plain(c.Image.Pixels, c.Colors, c.SampleFactor);
        ASSERT_EQ(palette, plain.Palette);

        std::vector<Bgr> colors = Noise({40, 40}).Pixels;
        colors.insert(colors.end(), {kBlack, kWhite});
        Bytes indexes(colors.size());
        quantizer.IndexRow(colors, indexes);
        for (size_t i = 0; i < colors.size(); ++i) {
            ASSERT_EQ(indexes[i], plain.IndexOf(colors[i]));
            ASSERT_EQ(quantizer.RGBIndex(colors[i]), indexes[i]) << "remembered";
        }
    }
}

TEST(Quantizer, NeuQuantGivesThePublishedAnswersAllOverTheColours) {
    TImageContainer image;
    const Picture picture = Noise({50, 40});
    Paint(image, picture);
    std::vector<Bgr> palette(200);
    const TQuantizer quantizer(image, palette, 200);
    const PlainNeuQuant plain(picture.Pixels, 200, 2);
    ASSERT_EQ(palette, plain.Palette);

    // Every colour of a hundred cubes of 4 x 4 x 4 colours, which are then answered all at once.
    std::minstd_rand random(3);
    std::vector<Bgr> colors;
    for (int cube = 0; cube < 100; ++cube) {
        // The mask clears the two low bits of each channel, so adding up to 3 cannot pass 255 or
        // leave the cube.
        const Bgr first = PlatformColorToRGB(random() & 0xFCFCFC);
        for (int red = 0; red < 4; ++red)
            for (int green = 0; green < 4; ++green)
                for (int blue = 0; blue < 4; ++blue)
                    colors.push_back(MakeRGB(first.R + red, first.G + green, first.B + blue));
    }
    // Then colours six levels apart, each asked for four times: more cubes than a quantizer keeps answers for.
    for (int red = 0; red < 256; red += 6)
        for (int green = 1; green < 256; green += 6)
            for (int blue = 2; blue < 256; blue += 6) colors.insert(colors.end(), 4, MakeRGB(red, green, blue));
    Bytes indexes(colors.size());
    quantizer.IndexRow(colors, indexes);
    for (size_t i = 0; i < colors.size(); ++i) {
        // A repeat is compared with the answer before it, which spares the slow search for three
        // of every four colours.
        const bool again = i > 0 && colors[i] == colors[i - 1];
        ASSERT_EQ(indexes[i], again ? indexes[i - 1] : plain.IndexOf(colors[i])) << i;
    }
}

TEST(Quantizer, ChoosesItsMethodByTheImage) {
    constexpr Bgr kUntouched = MakeRGB(1, 2, 3), kRed = MakeRGB(255, 0, 0), kBlue = MakeRGB(0, 0, 255);
    struct Case {
        const char* Name;
        Picture Image;
        std::vector<Bgr> Palette;
        Bgr Asked;
        int Index;
    };
    const Picture oneCell{{3, 1}, {MakeRGB(8, 16, 24), MakeRGB(9, 16, 24), MakeRGB(10, 16, 24)}};
    // Entries that keep kUntouched were not written. KW would fit exactly but gets the ramp, as it
    // is gray. Boxes count in steps of 8: blue 255 becomes 31, its mean with two blacks is 10, and
    // 10 * 8 = 80. In the last case 8, 9 and 10 share one step.
    const Case cases[] = {
        {"exact, in scan order", Sketch("RR/KB"), {kRed, kBlack, kBlue, kUntouched}, kBlue, 2},
        {"missing from the exact colours", Sketch("RB"), {kRed, kBlue}, kBlack, -1},
        {"gray ramp", Sketch("KW"), {kBlack, MakeGray(85), MakeGray(170)}, MakeGray(171), 2},
        {"boxes", Sketch("RRKKB"), {MakeRGB(0, 0, 80), MakeRGB(248, 0, 0)}, kBlue, 0},
        {"one cell is never split", oneCell, {MakeRGB(8, 16, 24), kUntouched}, MakeRGB(10, 16, 24), 0},
    };
    for (const Case& c : cases) {
        TImageContainer image;
        Paint(image, c.Image);
        std::vector<Bgr> palette(c.Palette.size(), kUntouched);
        const TQuantizer quantizer(image, palette, static_cast<int>(palette.size()));
        EXPECT_EQ(palette, c.Palette) << c.Name;
        EXPECT_EQ(quantizer.RGBIndex(c.Asked), c.Index) << c.Name;
    }
}

TEST(Quantizer, ServesTheChangeToAPaletteFormat) {
    const Picture picture = Gradient({40, 40});
    const PlainNeuQuant plain(picture.Pixels, 256, 1);
    Picture quantized = picture;
    for (Bgr& pixel : quantized.Pixels) pixel = plain.Palette[plain.IndexOf(pixel)];
    for (const TPixelFormatKind format : {pxRGB24, pxRGB32}) {
        TImageContainer image;
        Paint(image, picture, format);
        image.SetPixelFormat(px8Palette);
        EXPECT_EQ(PictureOf(image), quantized);
    }
}

TEST(PackRow, ConvertsBetweenDepths) {
    TImageContainer image;
    Paint(image, Sketch("BR"));
    ColorTable palette{};
    const TQuantizer quantizer(image, palette, 16);
    struct Case {
        unsigned From, To;
        Bytes Source, Packed;
    };
    const Bytes redBlueRed{0, 0, 255, 255, 0, 0, 0, 0, 255};
    // Blue is entry 0 and red entry 1. Small pixels fill a byte from the top, so 1, 0, 1 becomes
    // 0xA0 at 1 bit and 0x10, 0x10 at 4 bits. Source bits after the third pixel are ignored, as in
    // 0xBF. An empty result means that 24 to 16 writes nothing.
    const Case cases[] = {
        {24, 4, redBlueRed, {0x10, 0x10}},  {24, 8, redBlueRed, {1, 0, 1}},
        {8, 1, {1, 0, 1}, {0xA0}},          {1, 4, {0xBF}, {0x10, 0x10}},
        {4, 8, {0x12, 0x34}, {1, 2, 3}},    {1, 24, {0xA0}, redBlueRed},
        {4, 4, {0x12, 0x30}, {0x12, 0x30}}, {32, 24, {0, 0, 255, 9, 255, 0, 0, 9, 0, 0, 255, 9}, redBlueRed},
        {24, 16, redBlueRed, {}},
    };
    for (const Case& c : cases) {
        Bytes row(12, 0xEE);
        row.resize(PackRow(c.Source, row, c.From, c.To, 3, palette, &quantizer));
        EXPECT_EQ(row, c.Packed) << c.From << " to " << c.To;
    }
}

}  // namespace
}  // namespace velk
