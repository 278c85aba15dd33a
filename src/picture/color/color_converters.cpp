// The row converters whose target has three colours.

#include "picture/color/lab.h"
#include "picture/color/row_converters.h"
#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"

namespace velk {
namespace {

enum class Order : uint8_t { Rgb, Bgr };

struct SourceShape {
    size_t Channels;  // Those that are read.
    size_t Group;     // Those that an interleaved pixel has.
    bool Planar;
};

// The samples of a row by channel and pixel, whether they lie in planes or interleaved.
template <class Sample, ByteOrder Bytewise = ByteOrder::Little>
class SourceSamples {
public:
    SourceSamples(const TConversionRow& row, SourceShape shape)
        : step_(sizeof(Sample) * (shape.Planar ? 1 : shape.Group)) {
        const uint64_t bytes = row.SourceCount() * step_;
        for (size_t channel = 0; channel < shape.Channels; ++channel) {
            first_[channel] = shape.Planar ? row.CheckedSource(channel, bytes)
                                           : row.CheckedSource(0, bytes) + channel * sizeof(Sample);
        }
    }

    Sample operator()(size_t channel, size_t i) const { return Load<Sample>(first_[channel] + i * step_, Bytewise); }

private:
    std::array<const uint8_t*, 4> first_{};
    size_t step_;
};

// `colorAt(samples, i)` gives the colour of the source's pixel i.
template <Order TargetOrder, class TargetSample>
void WritePixels(TConversionRow row, size_t step, bool copyAlpha, auto samples, auto colorAt) {
    constexpr unsigned kWiden = std::numeric_limits<TargetSample>::max() / 255;
    uint8_t* pixel = row.CheckedTarget(row.Count * step * sizeof(TargetSample));
    const auto put = [&](size_t channel, uint8_t value) {
        Store<TargetSample>(pixel + channel * sizeof(TargetSample), value * kWiden, ByteOrder::Little);
    };
    for (size_t x = 0, i = 0; x < row.Count; ++x, pixel += step * sizeof(TargetSample)) {
        if (!row.Includes(x)) continue;
        const Bgr color = colorAt(samples, i);
        put(0, TargetOrder == Order::Bgr ? color.B : color.R);
        put(1, color.G);
        put(2, TargetOrder == Order::Bgr ? color.R : color.B);
        if (copyAlpha) put(3, NarrowSample(samples(3, i)));
        ++i;
    }
}

bool CopiesAlpha(const TColorSettings& settings) { return settings.Source.HasAlpha() && settings.Target.HasAlpha(); }

// Picks the loop for the sample sizes and the byte order, once for the row.
template <Order TargetOrder>
void ConvertColors(const TColorSettings& settings, const TConversionRow& row, SourceShape shape, auto colorAt) {
    if (row.SourceCount() == 0) return;
    const auto write = [&](auto samples) {
        const size_t step = settings.Target.HasAlpha() ? 4 : 3;
        if (settings.Target.BitsPerSample == 8)
            WritePixels<TargetOrder, uint8_t>(row, step, CopiesAlpha(settings), samples, colorAt);
        if (settings.Target.BitsPerSample == 16)
            WritePixels<TargetOrder, uint16_t>(row, step, CopiesAlpha(settings), samples, colorAt);
    };
    if (settings.Source.BitsPerSample == 8) return write(SourceSamples<uint8_t>(row, shape));
    if (settings.Source.BitsPerSample != 16) return;
    if (settings.SourceOptions.SwapBytes) return write(SourceSamples<uint16_t, ByteOrder::Big>(row, shape));
    write(SourceSamples<uint16_t>(row, shape));
}

SourceShape ThreeChannels(const TConversionRow& row) {
    return {.Channels = 3, .Group = 3, .Planar = row.Sources.size() > 1};
}

template <size_t Channels>
VELK_VECTORIZED void Interleave(std::array<const uint8_t*, Channels> planes, uint8_t* __restrict target, size_t count) {
    for (size_t x = 0; x < count; ++x)
        for (size_t channel = 0; channel < Channels; ++channel) target[x * Channels + channel] = planes[channel][x];
}

// Whole planes of bytes that only have to be woven together, as in nearly every file.
bool TryInterleave(const TColorSettings& settings, const TConversionRow& row, bool reversed) {
    if (settings.Source.BitsPerSample != 8 || settings.Target.BitsPerSample != 8 || settings.TargetOptions.ApplyGamma ||
        row.Sources.size() < 3 || row.Mask != kAllPixels || settings.Target.HasAlpha() != CopiesAlpha(settings))
        return false;
    const auto plane = [&](size_t index) { return row.CheckedSource(index, row.Count); };
    const uint8_t *first = plane(reversed ? 2 : 0), *third = plane(reversed ? 0 : 2);
    if (CopiesAlpha(settings)) {
        Interleave<4>({first, plane(1), third, plane(3)}, row.CheckedTarget(row.Count * 4), row.Count);
    } else {
        Interleave<3>({first, plane(1), third}, row.CheckedTarget(row.Count * 3), row.Count);
    }
    return true;
}

// Only whether the two orders differ matters here, so the source is taken for red first.
template <Order TargetOrder>
void ConvertPrimaries(const TColorSettings& settings, const TConversionRow& row) {
    if (TryInterleave(settings, row, TargetOrder == Order::Bgr)) return;
    SourceShape shape = ThreeChannels(row);
    shape.Channels += CopiesAlpha(settings);
    shape.Group += settings.Source.HasAlpha();
    const TLevelTable& levels = settings.TargetOptions.ApplyGamma ? settings.GammaTable : kUnchangedLevels;
    ConvertColors<TargetOrder>(settings, row, shape, [&levels](const auto& samples, size_t i) {
        const auto level = [&](size_t channel) { return levels[NarrowSample(samples(channel, i))]; };
        return MakeRGB(level(0), level(1), level(2));
    });
}

// The light that an ink and the black ink together let through.
template <class Sample>
uint8_t LightThrough(Sample ink, Sample black) {
    const auto coverage = static_cast<Sample>(ink + black - MulDiv16(ink, black, std::numeric_limits<Sample>::max()));
    return 255 - NarrowSample(coverage);
}

template <Order TargetOrder>
void ConvertCMYK(const TColorSettings& settings, const TConversionRow& row) {
    const SourceShape shape{.Channels = 4, .Group = 4, .Planar = row.Sources.size() == 4};
    ConvertColors<TargetOrder>(settings, row, shape, [](const auto& samples, size_t i) {
        const auto light = [&](size_t channel) { return LightThrough(samples(channel, i), samples(3, i)); };
        return MakeRGB(light(0), light(1), light(2));
    });
}

// The low byte of a 16-bit sample is a fraction.
template <class Sample>
Bgr LabColor(Sample lightness, Sample a, Sample b, TColorOptionSet options) {
    constexpr double kLightnessUnit = std::numeric_limits<Sample>::max() / 255.0;
    constexpr double kOpponentUnit = sizeof(Sample) == 1 ? 1 : 256;
    const auto opponent = [&](Sample sample) {
        return options.LabUnsignedAB ? sample / kOpponentUnit - 128
                                     : static_cast<std::make_signed_t<Sample>>(sample) / kOpponentUnit;
    };
    return LabToDisplayColor(lightness / kLightnessUnit / (options.LabScaledL ? 2.55 : 1), opponent(a), opponent(b));
}

template <Order TargetOrder>
void ConvertLab(const TColorSettings& settings, const TConversionRow& row) {
    ConvertColors<TargetOrder>(settings, row, ThreeChannels(row), [&settings](const auto& samples, size_t i) {
        return LabColor(samples(0, i), samples(1, i), samples(2, i), settings.SourceOptions);
    });
}

template <Order TargetOrder>
void ConvertYCC(const TColorSettings& settings, const TConversionRow& row) {
    const TChromaTables& tables = settings.Chroma;
    ConvertColors<TargetOrder>(settings, row, ThreeChannels(row), [&tables](const auto& samples, size_t i) {
        const int luma = NarrowSample(samples(0, i));
        const uint8_t cb = NarrowSample(samples(1, i)), cr = NarrowSample(samples(2, i));
        return Bgr{.B = ClampByte(luma + tables.CbToBlue[cb]),
                   .G = ClampByte(luma + tables.CbToGreen[cb] + tables.CrToGreen[cr]),
                   .R = ClampByte(luma + tables.CrToRed[cr])};
    });
}

using Settings = const TColorSettings&;
using Row = const TConversionRow&;

}  // namespace

void ConvertRGBToRGB(Settings settings, Row row) { ConvertPrimaries<Order::Rgb>(settings, row); }
void ConvertRGBToBGR(Settings settings, Row row) { ConvertPrimaries<Order::Bgr>(settings, row); }
void ConvertBGRToRGB(Settings settings, Row row) { ConvertRGBToBGR(settings, row); }
void ConvertBGRToBGR(Settings settings, Row row) { ConvertRGBToRGB(settings, row); }
void ConvertCMYKToRGB(Settings settings, Row row) { ConvertCMYK<Order::Rgb>(settings, row); }
void ConvertCMYKToBGR(Settings settings, Row row) { ConvertCMYK<Order::Bgr>(settings, row); }
void ConvertLabToRGB(Settings settings, Row row) { ConvertLab<Order::Rgb>(settings, row); }
void ConvertLabToBGR(Settings settings, Row row) { ConvertLab<Order::Bgr>(settings, row); }
void ConvertYCbCrToRGB(Settings settings, Row row) { ConvertYCC<Order::Rgb>(settings, row); }
void ConvertYCbCrToBGR(Settings settings, Row row) { ConvertYCC<Order::Bgr>(settings, row); }

}  // namespace velk
