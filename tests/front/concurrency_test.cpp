/*
 * Calls the exports from eight threads at once, and from inside their own progress callbacks, and
 * compares the answers with those of undisturbed calls. Read gathers what the reading exports say
 * about a sample, and Write saves and turns a picture; both give plain values that can be
 * compared. Threads share the sample files, which they only read, while each writes a file of its
 * own.
 */
#include <thread>

#include "support/every_export.h"

namespace velk {
namespace {

constexpr int kThreads = 8;

class Concurrency : public LibraryTest {
protected:
    // Samples is declared further down, but members are initialized before this body runs.
    Concurrency() {
        for (const SampleFile& sample : Samples) Folder.Write(sample.Name, sample.Content);
    }

    std::string Read(const SampleFile& sample) const {
        std::string answers;
        for (const FileExport& function : ReadingExports()) {
            HostVariables host;
            // A call that fails adds nothing, so an export that fails only under load changes the
            // text too.
            if (function.Call(host, HostString(Folder / sample.Name))) answers += function.Name + host.Contents();
        }
        return answers;
    }

    // Saves a picture and turns it, in a file of the caller's own.
    Bytes Write(const std::string& name) const {
        const HostString target(Folder / name);
        const bool done = MySaveImgFile(BitmapOf(Gradient({32, 16})).ReleaseHandle(), target, 0, nullptr, 5, 0, 0) &&
                          MyJpegLosslessRotate(target, 3);
        // An empty result stands for failure.
        return done ? ReadFile(Folder / name) : Bytes();
    }

    static void OnEachThread(std::invocable<int> auto work) {
        // The threads are joined when this vector is destroyed, so the function returns only after
        // all work is done, and work may refer to the caller's locals.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) threads.emplace_back(work, thread);
    }

    const std::vector<SampleFile> Samples = SampleFiles();
};

TEST_F(Concurrency, ThreadsGetTheAnswersThatOneWouldGet) {
    // Sized beforehand, so that each thread writes only to slots of its own and needs no lock.
    std::vector<std::vector<std::string>> answers(kThreads, std::vector<std::string>(Samples.size()));
    std::vector<Bytes> written(kThreads);
    // Before any other call, so that they also race for whatever is set up on first use.
    OnEachThread([&](int thread) {
        for (size_t i = 0; i < Samples.size(); ++i) {
            VelkInit();
            SetViewProgressFunc([](int32_t, int32_t) { return false; }, [](void*, void*, int32_t, bool*) {}, nullptr);
            // Each thread starts at a different sample, thread 3 at the fourth if there are that
            // many, so that different files are read at the same time.
            const size_t sample = (i + thread) % Samples.size();
            answers[thread][sample] = Read(Samples[sample]);
            written[thread] = Write(std::to_string(thread) + ".jpg");
        }
    });
    // Worked out by a single thread only after the others have ended, so as not to do the
    // first-use setup for them.
    std::vector<std::string> expected;
    for (const SampleFile& sample : Samples) expected.push_back(Read(sample));
    EXPECT_EQ(answers, std::vector(kThreads, expected));
    EXPECT_EQ(written, std::vector(kThreads, Write("alone.jpg")));
    // Without this, failures in all threads and in the lone call would compare as equal.
    EXPECT_FALSE(written.front().empty());
}

TEST_F(Concurrency, ThreadsMayStopAndStartTheLibraryUnderEachOther) {
    OnEachThread([&](int thread) {
        for (const SampleFile& sample : Samples) {
            (thread % 2 == 0 ? VelkInit : VelkFree)();
            // The answers are ignored, since a call may fail when another thread has just stopped
            // the library; what counts is that all threads get through.
            for (const FileExport& function : ReadingExports()) {
                HostVariables host;
                function.Call(host, HostString(Folder / sample.Name));
            }
            Write(std::to_string(thread) + ".jpg");
        }
    });
    // The last call of the race may have been VelkFree, so the library is started again before it
    // has to prove that it still works.
    VelkInit();
    EXPECT_TRUE(Load(Folder / Samples.front().Name));
}

TEST_F(Concurrency, AProgressCallbackMayCallEveryExport) {
    // The raw callback has no argument to bring it along.
    static std::function<void()> interrupt;
    const Bytes written = Write("inner.jpg");
    for (const SampleFile& sample : Samples) {
        const std::string expected = Read(sample);
        int reports = 0;
        bool inside = false;
        interrupt = [&] {
            // Runs on reports 0, 16, 32 and so on. The calls made inside report progress as well;
            // they return here at once, uncounted, or the recursion would not end.
            if (inside || reports++ % 16 != 0) return;
            inside = true;
            EXPECT_EQ(Read(sample), expected) << sample.Name;
            EXPECT_EQ(Write("inner.jpg"), written) << sample.Name;
            inside = false;
        };
        SetViewProgressFunc([](int32_t, int32_t) { return interrupt(), false; },
                            [](void*, void*, int32_t, bool*) { interrupt(); }, nullptr);
        EXPECT_EQ(Read(sample), expected) << sample.Name;
        // The callback refers to locals of this round, so it must be taken out before they go.
        SetViewProgressFunc(nullptr, nullptr, nullptr);
        // Other samples may finish without a report, but this one must give some, or the test
        // would have interrupted nothing.
        EXPECT_TRUE(reports > 0 || sample.Name != "sensor.dng");
    }
}

}  // namespace
}  // namespace velk
