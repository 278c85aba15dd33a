#include <gmock/gmock.h>

#include <map>
#include <set>
#include <thread>

#include "support/every_export.h"
#include "support/jpeg_files.h"

namespace velk {
namespace {

using ProgressCallbacks = LibraryTest;

// What a host's two callbacks share, as a host's progress window would. Released stands for freed memory.
struct Listener {
    bool Released = false;
    int CallsAfterRelease = 0;
};

// The raw callback has no data argument to bring the listener along.
Listener* rawListener = nullptr;

// At its first report, the host stops listening and lets the listener go.
void Hear(Listener& listener) {
    if (listener.Released) {
        ++listener.CallsAfterRelease;
        return;
    }
    SetViewProgressFunc(nullptr, nullptr, nullptr);
    listener.Released = true;
}

TEST_F(ProgressCallbacks, ThatAreUnsetFromInsideAreNeverCalledAgain) {
    std::set<std::string> reporting;
    for (const SampleFile& sample : SampleFiles()) {
        const std::filesystem::path path = Folder.Write(sample.Name, sample.Content);
        for (const FileExport& function : ReadingExports()) {
            Listener listener;
            rawListener = &listener;
            SetViewProgressFunc([](int32_t, int32_t) { return Hear(*rawListener), false; },
                                [](void* data, void*, int32_t, bool*) { Hear(*static_cast<Listener*>(data)); },
                                &listener);
            HostVariables host;
            function.Call(host, HostString(path));
            SetViewProgressFunc(nullptr, nullptr, nullptr);
            EXPECT_EQ(listener.CallsAfterRelease, 0) << function.Name << " of " << sample.Name;
            if (listener.Released) reporting.insert(sample.Name);
        }
    }
    // Every road that reports progress: the component's, through each of its formats, and the raw decoder's.
    EXPECT_THAT(reporting, testing::IsSupersetOf({"photo.jpg", "progressive.jpg", "frames.gif", "sensor.dng",
                                                  "masked.ico", "alpha.cur", "pages.dcx", "saved.jpg", "saved.gif",
                                                  "saved.pcx", "saved.tga", "saved.ppm"}));
}

// Cancels through either callback at the report counted in `At`, from 1.
struct Canceller {
    int At;
    int Reports = 0;
    bool Hear() { return ++Reports == At; }
};

// The raw callback has no data argument to bring the canceller along.
Canceller* rawCanceller = nullptr;

enum class Cancelled { Fails, KeepsRows, Whole };

void PrintTo(Cancelled outcome, std::ostream* out) {
    *out << (outcome == Cancelled::Fails ? "fails" : outcome == Cancelled::KeepsRows ? "keeps rows" : "whole");
}

// The rows decoded so far have the full picture's pixels, and the rest is white.
std::optional<Cancelled> OutcomeOf(const std::optional<Loaded>& cancelled, const Loaded& full) {
    if (!cancelled) return Cancelled::Fails;
    const std::vector<Bgr>& kept = cancelled->Pixels.Pixels;
    if (cancelled->Pixels == full.Pixels) return Cancelled::Whole;
    if (cancelled->Pixels.Size != full.Pixels.Size) return std::nullopt;
    bool keepsAny = false;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] != full.Pixels.Pixels[i] && kept[i] != kWhite) return std::nullopt;
        keepsAny |= kept[i] != kWhite;
    }
    return keepsAny ? std::optional(Cancelled::KeepsRows) : std::nullopt;
}

TEST_F(ProgressCallbacks, ACancelGivesWhatEachFormatPromises) {
    using enum Cancelled;
    const auto loadCancelledAt = [](const std::filesystem::path& path, int report, int page = 0) {
        Canceller canceller{.At = report};
        rawCanceller = &canceller;
        SetViewProgressFunc([](int32_t, int32_t) { return rawCanceller->Hear(); },
                            [](void* data, void*, int32_t, bool* cancel) {
                                if (static_cast<Canceller*>(data)->Hear()) *cancel = true;
                            },
                            &canceller);
        std::optional<Loaded> loaded = Load(path, page);
        SetViewProgressFunc(nullptr, nullptr, nullptr);
        return loaded;
    };
    // At the first report, and at the third: GIF's 70, when its frame is decoded, and a few rows into the others.
    struct Case {
        Cancelled First, Third;
    };
    const std::map<std::string, Case> expected = {
        // Their first report comes after the first row.
        {"photo.jpg", {KeepsRows, KeepsRows}},
        {"progressive.jpg", {KeepsRows, KeepsRows}},
        {"saved.jpg", {KeepsRows, KeepsRows}},
        {"saved.tga", {KeepsRows, KeepsRows}},
        {"saved.ppm", {KeepsRows, KeepsRows}},
        // A PCX page reports before its first row, and GIF while it reads its first frame; a raw decode fails.
        {"saved.pcx", {Fails, KeepsRows}},
        {"pages.dcx", {Fails, Whole}},
        {"frames.gif", {Fails, Fails}},
        {"saved.gif", {Fails, Fails}},
        {"sensor.dng", {Fails, Fails}},
        // Icons report only when they are done, and the others not at all.
        {"masked.ico", {Whole, Whole}},
        {"alpha.cur", {Whole, Whole}},
        {"saved.png", {Whole, Whole}},
        {"pages.tif", {Whole, Whole}},
        {"saved.tif", {Whole, Whole}},
        {"saved.bmp", {Whole, Whole}},
        {"mono.wbmp", {Whole, Whole}},
        {"gray.sgi", {Whole, Whole}},
        {"overview.pcd", {Whole, Whole}},
        {"gray.psd", {Whole, Whole}},
        {"runs.psp", {Whole, Whole}},
        {"saved.wmf", {Whole, Whole}},
        {"saved.emf", {Whole, Whole}},
        {"preview.dng", {Whole, Whole}},
    };
    for (const SampleFile& sample : SampleFiles()) {
        const std::filesystem::path path = Folder.Write(sample.Name, sample.Content);
        const std::optional<Loaded> full = Load(path);
        ASSERT_TRUE(full && expected.contains(sample.Name)) << sample.Name;
        const auto [first, third] = expected.at(sample.Name);
        EXPECT_EQ(OutcomeOf(loadCancelledAt(path, 1), *full), first) << sample.Name;
        EXPECT_EQ(OutcomeOf(loadCancelledAt(path, 3), *full), third) << sample.Name;
    }

    // Frame 1 is composed over frame 0, and a cancel at the report of frame 0 leaves that.
    const std::optional<Loaded> stopped = loadCancelledAt(Folder / "frames.gif", 1, 1);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->Pixels, Load(Folder / "frames.gif").value().Pixels);
}

// One of two hosts' pairs of function and data, which must never be mixed. Set stands for memory not yet freed.
struct HostPair {
    int Id;
    bool Set = false;
    int Calls = 0;
};

template <int Id>
void HearAs(void* data, void*, int32_t, bool*) {
    HostPair& pair = *static_cast<HostPair*>(data);
    EXPECT_EQ(pair.Id, Id);
    ++pair.Calls;
    EXPECT_TRUE(pair.Set) << Id;
    // Long enough for the other thread to let the pair go, if it did not wait for the call to end.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_TRUE(pair.Set) << Id;
}

TEST_F(ProgressCallbacks, AChangeFromAnotherThreadWaitsForTheCallbackInFlight) {
    const std::filesystem::path photo = Folder.Write("photo.jpg", MakeJpeg(Gradient({64, 400})));
    HostPair first{.Id = 0}, second{.Id = 1};
    const auto handOver = [](HostPair& next, VelkProgressEvent hear, HostPair* previous) {
        next.Set = true;
        SetViewProgressFunc(nullptr, hear, &next);
        if (previous != nullptr) previous->Set = false;
    };
    handOver(first, HearAs<0>, nullptr);
    std::atomic<bool> loading = true;
    std::jthread changer([&] {
        while (loading) {
            handOver(second, HearAs<1>, &first);
            handOver(first, HearAs<0>, &second);
        }
        SetViewProgressFunc(nullptr, nullptr, nullptr);
    });
    for (int load = 0; load < 4; ++load) EXPECT_TRUE(Load(photo));
    loading = false;
    changer.join();
    EXPECT_GT(first.Calls + second.Calls, 0);
}

}  // namespace
}  // namespace velk
