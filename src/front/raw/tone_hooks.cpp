#include "front/raw/tone_hooks.h"

#include <numeric>
#include <optional>

#include "front/raw/raw_object.h"
#include "platform/base/numbers.h"
#include "platform/system/float_environment.h"

namespace velk {
namespace {

constexpr int kTopBin = kHistogramBins - 1;
constexpr int kSamplesPerPixel = std::extent_v<decltype(RawPixel::Samples)>;

// One channel of a histogram.
class Bins {
public:
    Bins(const uint32_t* histogram, int channel) : counts_(histogram + channel * kHistogramBins, kHistogramBins) {}

    uint32_t Sum(int first = 0, int last = kTopBin) const {
        return std::accumulate(counts_.begin() + first, counts_.begin() + std::max(last + 1, first), uint32_t{0});
    }

    // Walks up or down, both ends included, to the bin with which the running sum exceeds the limit.
    std::optional<int> FirstExceeding(int64_t limit, int from, int to) const {
        const int step = from <= to ? 1 : -1;
        uint32_t sum = 0;
        for (int bin = from; bin != to + step; bin += step) {
            sum += counts_[bin];
            if (sum > limit) return bin;
        }
        return std::nullopt;
    }

private:
    std::span<const uint32_t> counts_;
};

int64_t ShareOf(uint32_t count, float fraction) { return Round<int64_t>(count * double{fraction}); }

int WhiteOfUpperHalf(Bins bins, float fraction) {
    constexpr int kBelowTop = kTopBin - 1;
    constexpr uint32_t kTailsInWhole = 20;
    const uint32_t tail = bins.Sum() / kTailsInWhole;
    const int low = bins.FirstExceeding(tail, 1, kTopBin).value_or(kTopBin);
    const int high = bins.FirstExceeding(tail, std::max(low, kBelowTop), low).value_or(low);
    const int median = bins.FirstExceeding(bins.Sum(low, high) / 2, low, kTopBin).value_or(kTopBin);
    const int upper = std::max(high, kBelowTop);
    const int white = bins.FirstExceeding(ShareOf(bins.Sum(median, upper), fraction), upper, 0).value_or(0);
    return white == kBelowTop ? kTopBin : white;
}

int WhiteOfBrightest(Bins bins, float fraction) {
    const int highest = bins.FirstExceeding(0, kTopBin, 0).value_or(0);
    const std::optional<int> tooFar = bins.FirstExceeding(ShareOf(bins.Sum() / 2, fraction), highest, 0);
    if (!tooFar) return 0;
    return tooFar == highest ? kTopBin : *tooFar + 1;
}

int WhiteOfAllChannels(const uint32_t* histogram, int channels) {
    constexpr int kStrayPixels = 64;
    constexpr int kLowestBin = 31;
    int white = 0;
    for (int channel = 0; channel < channels; ++channel) {
        const std::optional<int> level = Bins(histogram, channel).FirstExceeding(kStrayPixels, kTopBin, kLowestBin);
        white = std::max(white, level.value_or(kLowestBin - 1));
    }
    return white;
}

void CountEverySample(std::span<const RawPixel> pixels, int channels, uint32_t* histogram) {
    for (const RawPixel& pixel : pixels) {
        for (int c = 0; c < channels; ++c) ++histogram[c * kHistogramBins + (pixel.Samples[c] >> kHistogramShift)];
    }
}

void CountLargestSamples(std::span<const RawPixel> pixels, int channels, uint32_t* histogram) {
    for (const RawPixel& pixel : pixels) {
        uint16_t largest = 0;
        for (int c = 0; c < channels; ++c) largest = std::max(largest, pixel.Samples[c]);
        ++histogram[largest >> kHistogramShift];
    }
}

}  // namespace

GammaFactors CalcGammaCurve(double gamma, double threshold) {
    constexpr double kFirstStep = 200;
    constexpr int kPasses = 28;
    const double target = threshold * (3 / gamma - 2);
    GammaFactors factors{};
    double next = 0;
    double step = kFirstStep;
    for (int pass = 0; pass < kPasses; ++pass, step /= 2) {
        factors = {.B = next, .C = next - 1};
        next += std::pow(threshold, gamma) * factors.B - factors.C > target ? step : -step;
    }
    return factors;
}

void RawHookSetCurve(TRawHookTable* table, const uint16_t* curve) {
    table->Job->ToneCurve.assign(curve, curve + kToneCurveSize);
}

void RawHookMakeCurve(TRawHookTable* table, uint16_t* curve, int32_t white, float bright) {
    constexpr float kLeast = 0.00001F;
    constexpr double kThreshold = 0.018;
    constexpr float kRange = kToneCurveSize;
    constexpr float kMiddle = kRange / 2;
    const DefaultFloatEnvironment environment;
    const CurveSettings& settings = table->Job->Curve;

    const float whiteSample =
        std::max(static_cast<float>(white), kLeast) * (1 << kHistogramShift) / std::max(bright, kLeast);
    const auto [b, c] = CalcGammaCurve(settings.Gamma, kThreshold);
    for (size_t i = 0; i < kToneCurveSize; ++i) {
        const auto level = static_cast<float>(b * std::pow(static_cast<double>(i) / whiteSample, settings.Gamma) - c);
        curve[i] = Round<uint16_t>((level * kRange - kMiddle) * settings.Contrast + kMiddle +
                                   settings.Brightness * UINT16_MAX);
    }
}

void RawHookHistogram(TRawHookTable* table, uint32_t* histogram, int32_t bytesToClear, int32_t flip, int32_t width,
                      int32_t height, int32_t channels, int32_t mode, RawPixel** picture, int32_t /*unused*/) {
    constexpr int kStage = 1;
    constexpr int kRowsPerReport = 8;
    const DefaultFloatEnvironment environment;
    if (flip == 5 || flip == 6) std::swap(width, height);
    channels = std::min(channels, kSamplesPerPixel);
    std::memset(histogram, 0, std::max(bytesToClear, 0));

    for (int y = 0; y < height && width > 0; ++y) {
        if (y % kRowsPerReport == 0 && table->Progress)
            table->Progress(table, kStage, height, y, table->User, "Making Histogram");
        const std::span<const RawPixel> row(*picture + static_cast<size_t>(y) * width, width);
        if (mode != 1 && mode != 2) {
            CountEverySample(row, channels, histogram);
        } else if (y >= height / 3 && y <= 2 * (height / 3)) {
            CountLargestSamples(row.subspan(width / 3, width / 3 + 1), channels, histogram);
        }
    }
}

uint16_t RawHookWhiteLevel(TRawHookTable* /*table*/, const uint32_t* histogram, int32_t /*flip*/, int32_t /*width*/,
                           int32_t /*height*/, int32_t channels, WhiteLevelMethod method, float fraction) {
    const DefaultFloatEnvironment environment;
    switch (method) {
        case WhiteLevelMethod::UpperHalf: return WhiteOfUpperHalf(Bins(histogram, 0), fraction);
        case WhiteLevelMethod::Brightest: return WhiteOfBrightest(Bins(histogram, 0), fraction);
        case WhiteLevelMethod::AllChannels: return WhiteOfAllChannels(histogram, channels);
    }
    return 0;
}

}  // namespace velk
