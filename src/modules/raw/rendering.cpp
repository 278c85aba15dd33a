#include "modules/raw/rendering.h"

#include "platform/graphics/color.h"

namespace velk {
namespace {

constexpr DecodeStage kRendering{4, "Writing Picture", 90, 100};

// One pixel in a hundred may burn out; the hook takes its fraction of half the pixels.
constexpr float kClippedFraction = 0.02F;
// Below this, a picture is noise that should stay black.
constexpr int kLowestWhite = 32;

int FindWhiteLevel(const LinearPicture& picture, TRawHookTable& hooks) {
    int white = kLowestWhite;
    for (int channel = 0; channel < picture.Channels; ++channel) {
        const uint32_t* bins = picture.Histogram + channel * kHistogramBins;
        white =
            std::max<int>(white, hooks.WhiteLevel(&hooks, bins, picture.Flip, picture.Size.Width, picture.Size.Height,
                                                  1, WhiteLevelMethod::Brightest, kClippedFraction));
    }
    return white;
}

Bytes MakeToneTable(int white, TRawHookTable& hooks) {
    std::vector<uint16_t> curve(kToneCurveSize);
    hooks.MakeCurve(&hooks, curve.data(), white, 1);
    hooks.SetCurve(&hooks, curve.data());
    Bytes table(curve.size());
    std::ranges::transform(curve, table.begin(), [](uint16_t level) { return level >> 8; });
    return table;
}

// One direction of the stored picture.
struct Axis {
    size_t Length;
    size_t Step;
    bool Reversed;
};

// Where each of so many output positions lies along the axis.
std::vector<size_t> OffsetsAlong(Axis axis, size_t count) {
    std::vector<size_t> offsets(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t position = i * axis.Length / count;
        offsets[i] = (axis.Reversed ? axis.Length - 1 - position : position) * axis.Step;
    }
    return offsets;
}

}  // namespace

void Halve(LinearPicture& picture, const DecodeRequest& request) {
    TRawParams& params = request.Params;
    params.ReduceFlag = 1;
    params.ReduceShift = 1;
    params.Colors = picture.Channels;
    // The greens are one by now, so the hook must not be told of two.
    std::ranges::copy("RGB", params.ColorDesc);
    request.Hooks.Params = &params;
    request.Hooks.PostProcess(&request.Hooks, &picture.Pixels, 0, picture.Size.Width, picture.Size.Height);
    picture.Size = {picture.Size.Width / 2, picture.Size.Height / 2};
}

void Render(const LinearPicture& picture, const DecodeRequest& request, DecodeProgress& progress) {
    const Bytes tone = MakeToneTable(FindWhiteLevel(picture, request.Hooks), request.Hooks);

    const size_t width = picture.Size.Width;
    Axis across{width, 1, (picture.Flip & kFlipColumns) != 0};
    Axis down{static_cast<size_t>(picture.Size.Height), width, (picture.Flip & kFlipRows) != 0};
    if (picture.Flip & kFlipTranspose) std::swap(across, down);
    const std::vector<size_t> columns = OffsetsAlong(across, request.Width);
    const std::vector<size_t> rows = OffsetsAlong(down, request.Rows.size());

    const int green = picture.Channels == 1 ? 0 : 1;
    const int blue = picture.Channels == 1 ? 0 : 2;
    for (size_t y = 0; y < rows.size(); ++y) {
        const RawPixel* source = picture.Pixels + rows[y];
        std::ranges::transform(columns, reinterpret_cast<Bgr*>(request.Rows[y]), [&](size_t column) {
            const uint16_t* samples = source[column].Samples;
            return MakeRGB(tone[samples[0]], tone[samples[green]], tone[samples[blue]]);
        });
        if (!progress.Report(kRendering, y + 1, rows.size())) progress.RethrowCancel();
    }
}

}  // namespace velk
