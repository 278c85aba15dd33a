#include <gmock/gmock.h>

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
