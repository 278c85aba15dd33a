#include "core/pixels/neu_quant.h"

#include <climits>
#include <numeric>
#include <span>

#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"

namespace velk {
namespace {

constexpr int kMostNeurons = NeuQuant::kMostEntries;
constexpr int kColorShift = 4;  // Fraction bits of a neuron's colour.
constexpr int kWholeFrequency = 1 << 16, kDecayShift = 10;
constexpr int kFullAlpha = 1 << 10, kFullFalloff = 1 << 8;
constexpr int kRadiusShift = 6, kRadiusDecrement = 30;
constexpr int kCycles = 100, kMostSampleFactor = 30;

struct Sample {
    int B, G, R;
};

// One array for each property, so that the loops over all neurons become vector code.
struct Network {
    explicit Network(int size) : Size(size) {
        for (int i = 0; i < size; ++i) B[i] = G[i] = R[i] = (i << (kColorShift + 8)) / size;
        Frequency.fill(kWholeFrequency / size);
    }

    // Each neuron from the first on moves toward the target by its pull in 2^18ths.
    VELK_VECTORIZED void Move(int first, std::span<const int> pulls, Sample target) {
        constexpr int kWholePull = kFullAlpha * kFullFalloff;
        for (size_t k = 0; k < pulls.size(); ++k) {
            const size_t neuron = first + k;
            B[neuron] -= (B[neuron] - target.B) * pulls[k] / kWholePull;
            G[neuron] -= (G[neuron] - target.G) * pulls[k] / kWholePull;
            R[neuron] -= (R[neuron] - target.R) * pulls[k] / kWholePull;
        }
    }

    Bgr ColorOf(int neuron) const {
        const auto level = [](int value) { return ClampByte((value + (1 << (kColorShift - 1))) >> kColorShift); };
        return MakeRGB(level(R[neuron]), level(G[neuron]), level(B[neuron]));
    }

    alignas(32) std::array<int, kMostNeurons> B{}, G{}, R{}, Frequency{};
    int Size;
};

// The neuron that learns from the sample: the nearest, once those that seldom win have been given a head start.
// A neuron's bias is always 1024 times the frequency that it has lost, so it is not stored.
VELK_VECTORIZED int Contest(Network& net, Sample sample) {
    const int size = net.Size, fairShare = kWholeFrequency / size;
    // With the neuron's number below the distance, a plain minimum finds the first of the nearest.
    int nearest = INT_MAX, winner = INT_MAX;
    for (int i = 0; i < size; ++i) {
        const int distance =
            std::abs(net.B[i] - sample.B) + std::abs(net.G[i] - sample.G) + std::abs(net.R[i] - sample.R);
        const int headStart = (fairShare - net.Frequency[i]) >> 2;
        nearest = std::min(nearest, distance * kMostNeurons + i);
        winner = std::min(winner, (distance - headStart) * kMostNeurons + i);
        net.Frequency[i] -= net.Frequency[i] >> kDecayShift;
    }
    net.Frequency[nearest & (kMostNeurons - 1)] += kWholeFrequency >> kDecayShift;
    return winner & (kMostNeurons - 1);
}

// How hard a sample pulls the winner and its neighbours; both fade as the learning goes on.
class Pull {
public:
    Pull(int networkSize, int sampleFactor)
        : alphaDecrement_(30 + (sampleFactor - 1) / 3), radius_(networkSize / 8 << kRadiusShift) {
        Spread();
    }

    void Fade() {
        alpha_ -= alpha_ / alphaDecrement_;
        radius_ -= radius_ / kRadiusDecrement;
        Spread();
    }

    // One run of neurons, so that they all move at once.
    void Apply(Network& net, int winner, Sample sample) const {
        const int first = std::max(winner - reach_ + 1, 0), end = std::min(winner + reach_, net.Size);
        net.Move(first, std::span(pulls_).subspan(kMostReach + first - winner, end - first), sample);
    }

private:
    static constexpr int kMostReach = kMostNeurons / 8;

    // The winner moves by alpha in 1024ths, which is the same as alpha times 256 in 2^18ths, and its neighbours less
    // the farther they are.
    void Spread() {
        reach_ = std::max(radius_ >> kRadiusShift, 1);
        const int square = reach_ * reach_;
        for (int k = 0; k < reach_; ++k)
            pulls_[kMostReach + k] = pulls_[kMostReach - k] = alpha_ * ((square - k * k) * kFullFalloff / square);
    }

    int alpha_ = kFullAlpha, alphaDecrement_, radius_, reach_ = 1;
    // By the neighbour's place relative to the winner, which is in the middle.
    std::array<int, 2 * kMostReach + 1> pulls_{};
};

int SampleFactor(int64_t pixels, int quality) {
    if (quality >= 0) return std::clamp(quality, 1, kMostSampleFactor);
    constexpr int kSmallImage = 2000;
    if (pixels < kSmallImage) return 1;
    const auto scaled = static_cast<int32_t>(13 * (pixels - kSmallImage));
    return std::clamp(Round(scaled / 148000.0 + 2), 1, kMostSampleFactor);
}

// A prime that does not divide the image, so that the samples come from all over it.
int SampleStep(int64_t pixels) {
    for (const int prime : {499, 491, 487})
        if (pixels % prime != 0) return prime;
    return 503;
}

void Learn(Network& net, const TImageContainer& image, int quality) {
    const int64_t width = image.GetWidth(), pixels = width * image.GetHeight();
    const int factor = SampleFactor(pixels, quality), step = SampleStep(pixels);
    const int64_t samples = pixels / factor, samplesPerCycle = std::max<int64_t>(samples / kCycles, 1);
    Pull pull(net.Size, factor);
    for (int64_t done = 0; done < samples;) {
        const int64_t position = done * step % pixels;
        const Bgr color = image.Row(static_cast<int>(position / width))[position % width];
        const Sample sample{color.B << kColorShift, color.G << kColorShift, color.R << kColorShift};
        pull.Apply(net, Contest(net, sample), sample);
        if (++done % samplesPerCycle == 0) pull.Fade();
    }
}

int16_t Apart(int16_t a, int16_t b) { return std::max<int16_t>(a - b, b - a); }

// Entries are measured in whole blocks, so that vector code needs no loop for a remainder.
constexpr int kBlock = 16;

// The walk of the search visits the sorted entries start, start - 1, start + 1, start - 2 and so on: these are its
// turns 0, 1, 2, 3... Below the distance, a turn makes the least of such keys the first of the nearest entries met.
constexpr int kTurnBits = 9;

constexpr int TurnOf(int position, int start) {
    const int offset = 2 * (position - start);
    return std::max(offset, -offset - 1);
}

// Even turns lie after the start and odd ones before it. Which it is, is a toss-up that a branch would often miss.
constexpr int PositionOfKey(int key, int start) {
    const int turn = key & ((1 << kTurnBits) - 1), isBefore = turn & 1;
    return start + ((turn >> 1) ^ -isBefore);
}

}  // namespace

// Of the nearest entries, the one that is met first by the walk. Measuring many of them at once is several times
// faster than the walk. No entry is nearer than its green alone makes it, and the entries are sorted by green, so only
// those whose green is within the distance of the block at the start can be the nearest: a short run of them.
VELK_VECTORIZED int NeuQuant::FindNearest(Bgr color, int start) const {
    const auto distance = [&](int i) {
        return Apart(sorted_.B[i], color.B) + Apart(sorted_.G[i], color.G) + Apart(sorted_.R[i], color.R);
    };
    int16_t reach = INT16_MAX;
    const int startBlock = start / kBlock * kBlock;
    for (int i = startBlock; i < startBlock + kBlock; ++i) reach = std::min<int16_t>(reach, distance(i));
    const int first = firstOfGreen_[std::max(color.G - reach, 0)] / kBlock * kBlock;
    const int end = (firstOfGreen_[std::min(color.G + reach + 1, 256)] + kBlock - 1) / kBlock * kBlock;

    int best = INT32_MAX;
    for (int i = first; i < end; ++i) best = std::min(best, distance(i) << kTurnBits | TurnOf(i, start));
    return PositionOfKey(best, start);
}

// FindNearest for every colour of the cube at once. Some entry reaches all colours of the cube within a distance D, so
// the nearest entries of each of them come within D of the cube: only those few are measured.
VELK_VECTORIZED void NeuQuant::AnswerCube(Bgr first, CubeAnswers& answers) const {
    // Twice the distance from the cube's middle, m, keeps all whole. Along one channel the cube's nearest colour lies
    // max(m - side + 1, 0) / 2 away, and its farthest (m + side - 1) / 2.
    constexpr int16_t kOverhang = kCubeSide - 1, kCorners = 3 * kOverhang;
    const auto middle = [](uint8_t level) { return static_cast<int16_t>(2 * level + kOverhang); };
    const int16_t middleB = middle(first.B), middleG = middle(first.G), middleR = middle(first.R);
    std::array<int16_t, kMostEntries> twiceNearest;
    int16_t twiceReach = INT16_MAX;  // Twice D.
    for (size_t i = 0; i < indexes_.size(); ++i) {
        const int16_t b = Apart(2 * sorted_.B[i], middleB), g = Apart(2 * sorted_.G[i], middleG),
                      r = Apart(2 * sorted_.R[i], middleR);
        twiceNearest[i] = std::max(b, kOverhang) + std::max(g, kOverhang) + std::max(r, kOverhang) - kCorners;
        twiceReach = std::min<int16_t>(twiceReach, b + g + r + kCorners);
    }
    // As in FindNearest, the entries whose green alone lies farther are not looked at.
    const int reach = twiceReach / 2;
    const int firstEntry = firstOfGreen_[std::max(first.G - reach, 0)],
              endEntry = firstOfGreen_[std::min(first.G + kCubeSide + reach, 256)];

    std::array<uint8_t, kMostEntries> candidates;
    int candidateCount = 0;
    for (int i = firstEntry; i < endEntry; ++i) {
        candidates[candidateCount] = static_cast<uint8_t>(i);
        candidateCount += twiceNearest[i] <= twiceReach ? 1 : 0;
    }

    // A plane of the cube has one green, so the distance in green and the turn are the same all over it.
    constexpr int kPlaneColors = kCubeSide * kCubeSide;
    std::array<int, kPlaneColors> blues, reds;
    for (int k = 0; k < kPlaneColors; ++k) {
        blues[k] = first.B + k % kCubeSide;
        reds[k] = first.R + k / kCubeSide;
    }
    std::array<int, kCubeColors> best;
    best.fill(INT32_MAX);
    // The key of FindNearest with the entry's palette index below it, which then needs no decoding.
    constexpr int kIndexBits = 8;
    for (const uint8_t i : std::span(candidates).first(candidateCount)) {
        const int blue = sorted_.B[i], red = sorted_.R[i];
        for (int plane = 0; plane < kCubeSide; ++plane) {
            const int green = first.G + plane, greenDistance = std::abs(sorted_.G[i] - green);
            const int turnAndIndex = TurnOf(i, searchStart_[green]) << kIndexBits | indexes_[i];
            const std::span<int> planeBest = std::span(best).subspan(plane * kPlaneColors, kPlaneColors);
            for (int k = 0; k < kPlaneColors; ++k) {
                const int distance = greenDistance + std::abs(blue - blues[k]) + std::abs(red - reds[k]);
                planeBest[k] = std::min(planeBest[k], distance << (kTurnBits + kIndexBits) | turnAndIndex);
            }
        }
    }
    for (int k = 0; k < kCubeColors; ++k) answers[k] = static_cast<uint8_t>(best[k]);
}

NeuQuant::NeuQuant(const TImageContainer& image, std::span<Bgr> palette, int quality) {
    Network net(static_cast<int>(palette.size()));
    Learn(net, image, quality);
    for (int i = 0; i < net.Size; ++i) palette[i] = net.ColorOf(i);
    SortByGreen(palette);
}

// The order of equal greens settles ties in the search, so this has to be a selection sort.
void NeuQuant::SortByGreen(std::span<const Bgr> palette) {
    // Three times this is still a distance that int16_t holds.
    constexpr int16_t kFarAway = 8000;
    sorted_.B.fill(kFarAway);
    sorted_.G.fill(kFarAway);
    sorted_.R.fill(kFarAway);
    indexes_.resize(palette.size());
    std::iota(indexes_.begin(), indexes_.end(), uint8_t{0});
    for (auto next = indexes_.begin(); next != indexes_.end(); ++next) {
        std::iter_swap(next, std::ranges::min_element(next, indexes_.end(), {}, [&](int i) { return palette[i].G; }));
        const auto position = next - indexes_.begin();
        sorted_.B[position] = palette[*next].B;
        sorted_.G[position] = palette[*next].G;
        sorted_.R[position] = palette[*next].R;
    }

    const auto greens = std::span(sorted_.G).first(palette.size());
    for (int green = 0; green < std::ssize(firstOfGreen_); ++green)
        firstOfGreen_[green] = static_cast<uint16_t>(std::ranges::lower_bound(greens, green) - greens.begin());

    // In the middle of the entries of that green, else at the next greener one.
    const int last = static_cast<int>(palette.size()) - 1;
    for (int green = 0; green < std::ssize(searchStart_); ++green) {
        const int first = std::min<int>(firstOfGreen_[green], last),
                  end = std::min<int>(firstOfGreen_[green + 1], last);
        searchStart_[green] = static_cast<uint8_t>((first + end) / 2);
    }
}

int NeuQuant::NeuQuantIndex(Bgr color) const {
    uint16_t& cube = cubeOf_[CubeOf(color)];
    if (cube < kAsksBeforeAnswers) {
        if (cube + 1 < kAsksBeforeAnswers || cubes_.size() == kMostCubes) {
            // A cube that finds no room stays at its last ask.
            cube = std::min<uint16_t>(cube + 1, kAsksBeforeAnswers - 1);
            return indexes_[FindNearest(color, searchStart_[color.G])];
        }
        cube = static_cast<uint16_t>(kAsksBeforeAnswers + cubes_.size());
        constexpr uint8_t kFirstMask = 0x100 - kCubeSide;
        AnswerCube(MakeRGB(color.R & kFirstMask, color.G & kFirstMask, color.B & kFirstMask), cubes_.emplace_back());
    }
    return cubes_[cube - kAsksBeforeAnswers][PlaceInCube(color)];
}

void NeuQuant::IndexRow(std::span<const Bgr> row, ByteSpan indexes) const {
    const size_t count = std::min(row.size(), indexes.size());
    for (size_t x = 0; x < count; ++x) indexes[x] = static_cast<uint8_t>(NeuQuantIndex(row[x]));
}

}  // namespace velk
