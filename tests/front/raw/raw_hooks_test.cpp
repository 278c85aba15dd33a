/*
 * Calls the functions of a hook table directly, on small arrays, and compares the results with
 * numbers worked out by hand. The fixture makes one raw object and takes the table from it, and
 * its helpers set up the buffers that the hooks work on. Tone curve settings live in the raw
 * object, picture settings in the table's Params, and parked pixels in a state that has to be
 * initialized before its first use and freed after its last.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "front/raw/post_process_hook.h"
#include "front/raw/raw_object.h"

namespace velk {
namespace {

using testing::ElementsAre;
using Counts = std::map<int, uint32_t>;

class RawHooks : public testing::Test {
protected:
    std::vector<uint16_t> Curve(int white, float bright) {
        std::vector<uint16_t> curve(kToneCurveSize);
        hooks.MakeCurve(&hooks, curve.data(), white, bright);
        return curve;
    }

    // Pixel i has bin i in its first sample and bin 100 + i in its second.
    Counts Histogram(int flip, TSize size, int mode) {
        std::vector<RawPixel> pixels;
        // A bin spans 8 sample values, so the first sample is the last value of its bin and the
        // second the first value of its own. The 9999 would fall into bin 1249 and must not show
        // up, as the hook is told of two colours.
        for (int i = 0; i < size.Width * size.Height; ++i)
            pixels.push_back({uint16_t(8 * i + 7), uint16_t(8 * (100 + i)), 9999});
        RawPixel* picture = pixels.data();
        // The bins start at 7, so a hook that does not clear them shows up in the counts.
        std::vector<uint32_t> bins(2 * kHistogramBins, 7);
        hooks.Histogram(&hooks, bins.data(), 8 * kHistogramBins, flip, size.Width, size.Height, 2, mode, &picture, 0);
        Counts counts;
        for (int bin = 0; bin < std::ssize(bins); ++bin) {
            if (bins[bin] != 0) counts[bin] = bins[bin];
        }
        return counts;
    }

    void PostProcess(std::vector<RawPixel>& pixels, TSize size, TRawParams params) {
        RawPixel* picture = pixels.data();
        // Params points to this call's own copy, which ends with the call, so each call sets it
        // anew.
        hooks.Params = &params;
        hooks.PostProcess(&hooks, &picture, 0, size.Width, size.Height);
    }

    // Parks so many pixels, spoils the buffer, and tells whether they all come back.
    bool Survives(int count, TRawBufferState& state) {
        std::vector<RawPixel> pixels(count, {1, 2, 3, uint16_t(count)});
        RawPixel* buffer = pixels.data();
        hooks.StoreBuffer(&hooks, &buffer, count, 1, &state);
        std::ranges::fill(pixels, RawPixel{});
        hooks.LoadBuffer(&hooks, &buffer, count, 1, &state);
        return std::ranges::all_of(pixels, [&](const RawPixel& pixel) { return pixel.Samples[3] == count; });
    }

    // The job has to stand before the table, because members are initialized in this order and the
    // table comes from the job.
    TRawObject job{u""};
    TRawHookTable hooks = job.InitHookTable(77);
};

TEST_F(RawHooks, MakeAndKeepTheToneCurve) {
    EXPECT_NEAR(CalcGammaCurve(0.45, 0.018).B, 1.0957, 1e-4);
    const std::vector<uint16_t> curve = Curve(2000, 2);
    EXPECT_EQ(curve[0], 0);
    // White is given as a bin, and a brightness of 2 halves it: 2000 * 8 / 2 = 8000, where the
    // curve is full. Sample 4000 is half of that, and 0.5 to the power of 0.45 is 0.73204.
    EXPECT_NEAR(curve[4000], (1.0957 * 0.73204 - 0.0957) * 65536, 4);
    EXPECT_EQ(curve[8000], 65535);
    EXPECT_EQ(Curve(0, 0)[8], 65535);
    hooks.SetCurve(&hooks, curve.data());
    EXPECT_EQ(job.ToneCurve, curve);

    job.Curve = {.Contrast = 0.5F, .Brightness = 0.125F};
    EXPECT_EQ(Curve(2000, 2)[8000], 32768 + 16384 + 8192);
    job.ResetParams();
    EXPECT_EQ(Curve(2000, 2), curve);
    EXPECT_EQ(hooks.CheckParams(&hooks, nullptr, 1), 0);
}

TEST_F(RawHooks, CountEverySampleOrTheMiddleThird) {
    EXPECT_EQ(Histogram(0, {2, 1}, 0), (Counts{{0, 1}, {1, 1}, {8292, 1}, {8293, 1}}));
    // Here the counts land in the first table at the bin of a pixel's second sample, the larger of
    // its two: 102 is pixel 2 and 104 is pixel 4.
    EXPECT_EQ(Histogram(0, {2, 3}, 1), (Counts{{102, 1}, {104, 1}}));
    EXPECT_EQ(Histogram(6, {2, 3}, 2), (Counts{{101, 1}, {102, 1}}));

    static std::string reports;
    hooks.Progress = [](TRawHookTable*, int stage, int total, int position, int user, const char* text) {
        reports += testing::PrintToString(std::tuple(stage, total, position, user)) + text;
    };
    Histogram(0, {1, 9}, 0);
    EXPECT_EQ(reports, "(1, 9, 0, 77)Making Histogram(1, 9, 8, 77)Making Histogram");
}

TEST_F(RawHooks, FindTheWhiteLevel) {
    using enum WhiteLevelMethod;
    // In the first case 600 counts lie above bin 10, and a tenth of them is 60. From the top, 40 +
    // 20 reach 60 without passing it, so the answer moves down to 500. In the second, 40 + 21 pass
    // it at 600. A method that is not known gives 0.
    const struct {
        WhiteLevelMethod Method;
        Counts Bins;
        int White;
    } cases[] = {
        {UpperHalf, {{10, 400}, {500, 540}, {600, 20}, {700, 40}}, 500},
        {UpperHalf, {{10, 400}, {500, 539}, {600, 21}, {700, 40}}, 600},
        {UpperHalf, {{10, 100}, {8190, 900}}, 8191},
        {Brightest, {{10, 949}, {600, 1}, {700, 50}}, 601},
        {Brightest, {{10, 949}, {700, 51}}, 8191},
        {Brightest, {}, 0},
        {AllChannels, {{900, 64}, {400, 1}, {kHistogramBins + 500, 65}}, 500},
        {AllChannels, {{30, 999}}, 30},
        {WhiteLevelMethod{4}, {{500, 999}}, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> bins(2 * kHistogramBins);
        for (const auto& [bin, count] : c.Bins) bins[bin] = count;
        EXPECT_EQ(hooks.WhiteLevel(&hooks, bins.data(), 0, 0, 0, 2, c.Method, 0.1F), c.White) << &c - cases;
    }
}

TEST_F(RawHooks, EqualizeTheGreensOfAWholeSensor) {
    // With sums in floats, these means would be off by whole percents.
    std::vector<RawPixel> pixels(4'000'000, {5, 40001, 6, 20001});
    PostProcess(pixels, {2000, 2000}, {.Colors = 4, .ColorDesc = "RGBG"});
    EXPECT_THAT(pixels.back().Samples, ElementsAre(5, 40001, 6, 20001));
    // With three colours both greens take the mean, (40001 + 20001) / 2 = 30001.
    PostProcess(pixels, {2000, 2000}, {.Colors = 3, .ColorDesc = "RGBG"});
    EXPECT_THAT(pixels.back().Samples, ElementsAre(5, 30001, 6, 30001));
}

TEST_F(RawHooks, ShrinkInPlaceOrAbort) {
    std::vector<RawPixel> pixels(9, {0, 65535, 10, 0});
    pixels.back() = {50, 65535, 10, 4};
    PostProcess(pixels, {3, 3}, {.ReduceFlag = 1, .ReduceShift = 0});
    // A side of 3 shifted by 2 leaves no pixel, so the hook aborts and the picture stays as it
    // was. Shifted by 1 it leaves one pixel, the mean of all nine: 50 / 9 rounds to 6 and 4 / 9 to
    // 0.
    EXPECT_THROW(PostProcess(pixels, {3, 3}, {.ReduceFlag = 1, .ReduceShift = 2}), EAbort);
    EXPECT_THAT(pixels.back().Samples, ElementsAre(50, 65535, 10, 4));
    PostProcess(pixels, {3, 3}, {.ReduceFlag = 1, .ReduceShift = 1});
    EXPECT_THAT(pixels.front().Samples, ElementsAre(6, 65535, 10, 0));
}

TEST(DownscaleRaw16, WeighsByAreaAndStaysInsideTheSource) {
    const RawPixel row[] = {{0}, {0}, {5000}, {0}, {1000}};
    RawPixel halves[2];
    ASSERT_EQ(DownscaleRaw16(row, halves, {5, 1}, {2, 1}), DownscaleResult::Done);
    // Each target pixel covers 2.5 source pixels: half of 5000 over 2.5 is 1000, and the other
    // half plus 1000 is 3500 / 2.5 = 1400.
    EXPECT_EQ(halves[0].Samples[0], 1000);
    EXPECT_EQ(halves[1].Samples[0], 1400);

    for (int from = 1; from < 60; ++from) {
        // Two rows of zeros follow the picture, so a read past its end would darken the last
        // pixel.
        std::vector<RawPixel> source(from * (from + 2)), target(from * from);
        std::fill_n(source.begin(), from * from, RawPixel{60000});
        for (int to = 1; to <= from; ++to) {
            ASSERT_EQ(DownscaleRaw16(source, target, {from, from}, {to, to}), DownscaleResult::Done);
            ASSERT_EQ(target[to * to - 1].Samples[0], 60000) << from << " to " << to;
        }
    }
}

TEST_F(RawHooks, ParkGrowingBuffersInMemory) {
    TRawBufferState state;
    hooks.InitTable(&hooks, &state);
    EXPECT_TRUE(Survives(10, state) && Survives(5000, state) && Survives(20, state));
    EXPECT_EQ(state.SpillWhere, SpillPlace::Memory);
    hooks.FreeBuffer(&hooks, &state);
}

TEST_F(RawHooks, ParkBuffersInAPrivateFile) {
    namespace fs = std::filesystem;
    TRawBufferState state;
    hooks.InitTable(&hooks, &state);
    state.SpillKind = SpillPlace::File;
    EXPECT_TRUE(Survives(10, state) && Survives(5000, state));
    ASSERT_EQ(state.SpillWhere, SpillPlace::File);
    const fs::path path = std::string(state.SpillName);
    EXPECT_THAT(path.filename().string(), testing::StartsWith("VelkRaw"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // As on a full disk, the file takes nothing more.
    delete state.SpillFile->File;
    state.SpillFile->File = new TFastFile(path.u16string());
    // The failed write has to move the pixels to memory without loss, and take the file away.
    EXPECT_TRUE(Survives(20, state));
    EXPECT_EQ(state.SpillWhere, SpillPlace::Memory);
    EXPECT_FALSE(fs::exists(path));
    hooks.FreeBuffer(&hooks, &state);
}

}  // namespace
}  // namespace velk
