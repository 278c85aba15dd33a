// Times the exports at a viewer's jobs, beside the bare library that does the same job where there is one.
#include <benchmark/benchmark.h>
#include <velk/image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "bench/host.h"
#include "bench/inputs.h"
#include "bench/peers.h"

namespace bench {
namespace {

// Drawn on the first call and then kept. Register makes an untimed call before it measures, so the
// save jobs do not time the drawing.
const Image& Edited() {
    static const Image image = Photo(kPhotoWidth / 2, kPhotoHeight / 2);
    return image;
}

void ForSmallFiles(auto load) {
    for (int index = 0; index < kSmallFiles; ++index) load(SmallFileName(index));
}

// One row of the table. Both functions are plain pointers, which lambdas without captures convert
// to. A job with no peer leaves the last two members out, so PeerName is empty and Peer is null;
// main and Finalize rely on that.
struct Job {
    std::string Name;
    void (*Ours)();
    std::string PeerName;
    void (*Peer)();
};

// The peers' thumbnails are only decoded, not shrunk, and their saves are not flushed to the disk.
const Job kJobs[] = {
    {"jpeg-baseline", [] { host::Load("baseline.jpg"); }, "libjpeg", [] { peer::LoadJpeg("baseline.jpg"); }},
    {"jpeg-progressive", [] { host::Load("progressive.jpg"); }, "libjpeg", [] { peer::LoadJpeg("progressive.jpg"); }},
    {"jpeg-fit", [] { host::LoadToFit("baseline.jpg", kPhotoWidth / 2, kPhotoHeight / 2); }, "libjpeg",
     [] { peer::LoadJpeg("baseline.jpg", 2); }},
    {"jpeg-thumb", [] { host::Thumbnail("baseline.jpg", 256, 192); }, "libjpeg",
     [] { peer::LoadJpeg("baseline.jpg", 8); }},
    {"jpeg-turned", [] { host::Load("turned.jpg"); }},
    {"jpeg-rotate", [] { host::Rotate("rotated.jpg"); }},
    {"exif-thumb", [] { host::Thumbnail("camera.jpg", 120, 90); }},
    {"exif-report", [] { host::Report("camera.jpg"); }},
    {"png-photo", [] { host::Load("photo.png"); }, "libpng", [] { peer::LoadPng("photo.png"); }},
    {"png-poster", [] { host::Load("poster.png"); }, "libpng", [] { peer::LoadPng("poster.png"); }},
    {"png-thumb", [] { host::Thumbnail("photo.png", 256, 192); }, "libpng", [] { peer::LoadPng("photo.png"); }},
    {"gif-still", [] { host::Load("photo.gif"); }},
    {"gif-frame50", [] { host::Load("animation.gif", 50); }},
    {"tiff-lzw", [] { host::Load("photo.tif"); }, "libtiff", [] { peer::LoadTiff("photo.tif"); }},
    {"tiff-g4", [] { host::Load("page.tif"); }},
    {"bmp", [] { host::Load("photo.bmp"); }},
    {"ppm", [] { host::Load("photo.ppm"); }},
    {"targa", [] { host::Load("poster.tga"); }},
    {"pcx", [] { host::Load("poster.pcx"); }},
    {"photoshop", [] { host::Load("poster.psd"); }},
    {"sgi", [] { host::Load("poster.sgi"); }},
    {"small-files", [] { ForSmallFiles([](const std::string& file) { host::Load(file); }); }, "libjpeg",
     [] { ForSmallFiles([](const std::string& file) { peer::LoadJpeg(file); }); }},
    {"save-jpeg", [] { host::Save(Edited(), "saved.jpg"); }, "libjpeg", [] { peer::SaveJpeg(Edited(), "saved.jpg"); }},
    {"save-png", [] { host::Save(Edited(), "saved.png"); }, "libpng", [] { peer::SavePng(Edited(), "saved.png"); }},
    {"save-tiff", [] { host::Save(Edited(), "saved.tif", host::kLzw); }, "libtiff",
     [] { peer::SaveTiff(Edited(), "saved.tif"); }},
    {"save-gif", [] { host::Save(Edited(), "saved.gif", host::kPalette); }},
};

// The started library, and a scratch folder with the inputs as the current one.
class Workbench {
public:
    Workbench() {
        // Replaces the X's in folder_ itself, so the later lines and the destructor see the real
        // name.
        Check(mkdtemp(folder_.data()) != nullptr);
        std::filesystem::current_path(folder_);
        VelkInit();
    }
    ~Workbench() {
        VelkFree();
        // The overload with an error code does not throw for a file that cannot be removed, which
        // matters in a destructor that may run while another exception is on its way.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_ = std::filesystem::temp_directory_path() / "velk-bench-XXXXXX";
};

// The lambda copies the pointer, as it runs long after this function has returned. Wall-clock time
// is used so that waiting for the disk and work on other threads count; processor time of the main
// thread would miss both.
void Register(const std::string& name, void (*work)()) {
    const auto measure = [work](benchmark::State& state) {
        // The first call loads modules and fills caches.
        work();
        for ([[maybe_unused]] auto round : state) work();
    };
    benchmark::RegisterBenchmark(name.c_str(), measure)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Follows the usual table with our time over the peer's, from the best repetition of each.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports means, medians and deviations as runs.
            // Those are no measurements, and would spoil the minimum.
            if (run.run_type != Run::RT_Iteration) continue;
            // The key is the name as registered, without suffixes such as the one that UseRealTime
            // adds, so Finalize can look it up. A new entry starts at infinity, so its first time
            // always replaces it.
            double& best = times_.try_emplace(run.run_name.function_name, HUGE_VAL).first->second;
            best = std::min(best, run.GetAdjustedRealTime());
        }
    }

    void Finalize() override {
        double logSum = 0;
        int count = 0;
        for (const Job& job : kJobs) {
            // A filter on the command line may leave out either side, and a job without a peer
            // looks up its name with a bare slash, which was never registered. Such jobs get no
            // line and stay out of the mean.
            const auto ours = times_.find(job.Name), peer = times_.find(job.Name + '/' + job.PeerName);
            if (ours == times_.end() || peer == times_.end()) continue;
            if (count++ == 0) std::printf("\nOur time over the bare library's\n");
            const double ratio = ours->second / peer->second;
            std::printf("%-18s %-8s %5.2f\n", job.Name.c_str(), job.PeerName.c_str(), ratio);
            // Summing logarithms gives the geometric mean, in which opposite ratios cancel: 2.00
            // and 0.50 average to 1.00, where a plain mean would say 1.25. Below 1 the exports are
            // the faster side.
            logSum += std::log(ratio);
        }
        if (count > 0) std::printf("%-27s %5.2f\n", "geometric mean", std::exp(logSum / count));
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) try {
    using namespace bench;
    // Takes the flags that it knows out of argv, so what remains is unrecognised. A bad command
    // line thus ends the program before any folder is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const Job& job : kJobs) {
        // Registering only stores the function, so it can come before the input files exist.
        Register(job.Name, job.Ours);
        if (job.Peer != nullptr) Register(job.Name + '/' + job.PeerName, job.Peer);
    }
    // Must come before WriteInputs, which needs both the started library and the scratch folder as
    // the current one. As a local of the try block it is also cleaned up before the handler below
    // prints its message.
    const Workbench workbench;
    WriteInputs();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "velk_bench: %s\n", error.what());
    return 1;
}
