/*
 * Finishes a decoded raw picture in place: it evens out the two greens, then shrinks the picture
 * by a power of two, each if the parameters ask for it. DownscaleRaw16 does the shrinking:
 * Footprints works out which source columns and rows lie under each target pixel, and AreaAverager
 * takes the weighted mean of that area. Shrink collects the result in a work block before copying
 * it over the picture.
 */
#include "front/raw/post_process_hook.h"

#include <array>

#include "platform/base/errors.h"
#include "platform/base/numbers.h"
#include "platform/system/float_environment.h"
#include "platform/system/memory.h"

namespace velk {
namespace {

constexpr int kFirstGreen = 1;
constexpr int kSecondGreen = 3;

// Areas are measured in hundredths of a source pixel's side.
constexpr int kWholePixel = 100;
constexpr double kWeightScale = 3.2768499992370489;

size_t PixelsIn(TSize size) { return size.IsEmpty() ? 0 : static_cast<size_t>(size.Width) * size.Height; }

std::vector<uint16_t> GainTable(float gain) {
    // One entry for each 16-bit value, so that EqualizeGreens looks samples up instead of
    // multiplying and rounding for each pixel.
    std::vector<uint16_t> table(UINT16_MAX + 1);
    for (size_t value = 0; value < table.size(); ++value)
        table[value] = Round<uint16_t>(static_cast<double>(value) * gain);
    return table;
}

// The source pixels under one target pixel, in one direction.
struct Footprint {
    // The index of the first source pixel touched, followed by how much of it and of each pixel
    // after it is covered, from 1 to 100 hundredths.
    size_t First;
    std::vector<uint8_t> Coverages;
};

// In integers, where no rounding error can carry the last footprint past the end of the source.
std::vector<Footprint> Footprints(int64_t sourceLength, int64_t targetLength) {
    std::vector<Footprint> footprints(targetLength);
    for (int64_t i = 0; i < targetLength; ++i) {
        // Five source pixels for two targets give 0 to 250 and 250 to 500: the first starts at
        // pixel 0 with coverages 100, 100, 50, the second at pixel 2 with 50, 100, 100. Both
        // divisions round down, so the last end cannot exceed the source's length.
        const int64_t start = kWholePixel * i * sourceLength / targetLength;
        const int64_t end = start + kWholePixel * sourceLength / targetLength;
        footprints[i].First = start / kWholePixel;
        for (int64_t from = start; from < end;) {
            // Each step ends at the next pixel border or at the footprint's end, whichever comes
            // first.
            const int64_t to = std::min(end, (from / kWholePixel + 1) * kWholePixel);
            footprints[i].Coverages.push_back(to - from);
            from = to;
        }
    }
    return footprints;
}

class AreaAverager {
public:
    AreaAverager(std::span<const RawPixel> source, TSize sourceSize, TSize targetSize)
        : source_(source), width_(sourceSize.Width) {
        const double scale = kWeightScale / ((1.0 * sourceSize.Width / targetSize.Width + 1) *
                                             (1.0 * sourceSize.Height / targetSize.Height + 1));
        for (int i = 0; i <= kWholePixel; ++i) {
            // The table saves a multiplication in floating point for each source pixel. When both
            // sides are halved, the scale is about 0.364, so a fully covered pixel weighs 3640.
            // The minimum of 1 keeps a thin sliver from dropping out, and the largest product
            // stays below 32769, which fits 16 bits.
            for (int j = 0; j <= kWholePixel; ++j) weights_[i][j] = std::max(Trunc(i * j * scale), 1);
        }
    }

    RawPixel Mean(const Footprint& rows, const Footprint& columns) const {
        std::array<uint64_t, 4> sums{};
        uint64_t total = 0;
        for (size_t y = 0; y < rows.Coverages.size(); ++y) {
            const RawPixel* pixel = &source_[(rows.First + y) * width_ + columns.First];
            for (const uint8_t coverage : columns.Coverages) {
                const uint64_t weight = weights_[rows.Coverages[y]][coverage];
                total += weight;
                for (size_t c = 0; c < sums.size(); ++c) sums[c] += weight * pixel->Samples[c];
                ++pixel;
            }
        }
        // A target more than 100 times as long as its source has footprints of length 0, without
        // coverages. The check stops the division by zero below.
        Require(total != 0, "a target pixel covers nothing");
        RawPixel mean{};
        // Dividing by the weights really used cancels their rounding, and half of the total rounds
        // to the nearest value. Four pixels of weight 3640 with samples 10, 11, 11 and 11 give
        // 163800 / 14560, which is 11.
        std::ranges::transform(sums, mean.Samples, [&](uint64_t sum) { return (sum + total / 2) / total; });
        return mean;
    }

private:
    std::span<const RawPixel> source_;
    size_t width_;
    std::array<std::array<uint16_t, kWholePixel + 1>, kWholePixel + 1> weights_;
};

void Shrink(std::span<RawPixel> pixels, TSize size, int shift) {
    constexpr int kMaxShift = 31;
    // Shifting an int by a negative count or by 32 and more is undefined.
    shift = std::clamp(shift, 0, kMaxShift);
    // A shift of 1 turns 4000x3000 into 2000x1500. A side that becomes 0 makes DownscaleRaw16
    // answer EmptySize, which ends in EAbort below.
    const TSize reduced{size.Width >> shift, size.Height >> shift};
    const MemoryBlock work = MemoryBlock::Allocate(std::max<size_t>(PixelsIn(reduced), 1) * sizeof(RawPixel));
    const std::span<RawPixel> result = ViewAs<RawPixel>(work.Span());
    if (DownscaleRaw16(pixels, result, size, reduced) != DownscaleResult::Done) throw EAbort();
    // The smaller picture is packed at the front, with rows of the reduced width. What lies behind
    // it keeps its old pixels, and the new size is not reported, so the caller has to derive it
    // from the same shift.
    std::ranges::copy(result, pixels.begin());
}

}  // namespace

void RawHookPostProcess(TRawHookTable* table, RawPixel** picture, int32_t /*unused*/, int32_t width, int32_t height) {
    const DefaultFloatEnvironment environment;
    const TRawParams& params = *table->Params;
    const std::span pixels(*picture, PixelsIn({width, height}));
    const std::string_view filters = BeforeNul(std::string_view(params.ColorDesc, sizeof params.ColorDesc));
    // This has to come before the shrink: afterwards the span would still cover the old pixels
    // behind the reduced picture, and they would count in the sums.
    if (filters == "RGBG" && params.Colors == 3) EqualizeGreens(pixels);
    if (params.ReduceFlag != 0) Shrink(pixels, {width, height}, params.ReduceShift);
}

void EqualizeGreens(std::span<RawPixel> pixels) {
    // A float would stop growing long before a sensor's last row.
    uint64_t firstSum = 0;
    uint64_t secondSum = 0;
    for (const RawPixel& pixel : pixels) {
        firstSum += pixel.Samples[kFirstGreen];
        secondSum += pixel.Samples[kSecondGreen];
    }
    // A green without light has no gain that could bring it to the common mean, so the picture
    // stays as it is.
    if (firstSum == 0 || secondSum == 0) return;

    // Sums of 800 and 1200 have the middle 1000, so the gains are 1.25 and about 0.833: a first
    // green of 100 and a second of 150 both become 125.
    const double common = static_cast<double>(firstSum + secondSum) / 2;
    const std::vector<uint16_t> first = GainTable(static_cast<float>(common / static_cast<double>(firstSum)));
    const std::vector<uint16_t> second = GainTable(static_cast<float>(common / static_cast<double>(secondSum)));
    for (RawPixel& pixel : pixels) {
        pixel.Samples[kFirstGreen] = first[pixel.Samples[kFirstGreen]];
        pixel.Samples[kSecondGreen] = second[pixel.Samples[kSecondGreen]];
    }
}

DownscaleResult DownscaleRaw16(std::span<const RawPixel> source, std::span<RawPixel> target, TSize sourceSize,
                               TSize targetSize) {
    // The averager and the footprints divide by the target's sides, so empty sizes are turned away
    // first.
    if (sourceSize.IsEmpty() || targetSize.IsEmpty()) return DownscaleResult::EmptySize;
    // Spans too short for their sizes give Failed before a pixel is touched, and so does an
    // exception during the work, when part of the target may already be written.
    const bool done = source.size() >= PixelsIn(sourceSize) && target.size() >= PixelsIn(targetSize) && Attempt([&] {
                          const AreaAverager averager(source, sourceSize, targetSize);
                          // The columns are the same for each row, so they are worked out once.
                          const std::vector<Footprint> columns = Footprints(sourceSize.Width, targetSize.Width);
                          auto out = target.begin();
                          for (const Footprint& row : Footprints(sourceSize.Height, targetSize.Height)) {
                              for (const Footprint& column : columns) *out++ = averager.Mean(row, column);
                          }
                          return true;
                      });
    return done ? DownscaleResult::Done : DownscaleResult::Failed;
}

}  // namespace velk
