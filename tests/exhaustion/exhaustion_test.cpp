/*
 * Runs the library's exports again and again, with a different allocation failing each time, and
 * demands either the right result or a clean failure. FailEachAllocation drives this: the test
 * hands it an attempt, which wraps the call under test in Starve and reports the outcome as text,
 * or nothing for a clean failure. Allocations through operator new count, and unless the build is
 * sanitized also C blocks of 4096 bytes or more. Leaked descriptors and a lock left held are
 * looked for after each series.
 */
#include <future>

#include "exhaustion/failing_allocator.h"
#include "front/library_state.h"
#include "support/every_export.h"

namespace velk {
namespace {

class Exhaustion : public LibraryTest {
protected:
    // Makes a call in which one allocation fails, if it makes that many.
    using Starve = std::function<bool(const std::function<bool()>& call)>;

    // `attempt` makes its call through Starve, and tells what came of it; none is a clean failure.
    static void FailEachAllocation(const std::string& label,
                                   const std::function<std::optional<std::string>(const Starve&)>& attempt) {
        // The first attempt runs without any failure, and its outcome is the one that later
        // successes must match.
        const std::optional<std::string> expected = attempt([](const auto& call) { return call(); });
        // Counted after that first attempt, so that descriptors opened once and then kept do not
        // pass for leaks.
        const auto descriptors = CountDescriptors();
        bool reached = true;
        // A call with five allocations is starved of numbers 0 to 4. Number 5 is not reached, so
        // that run must succeed, and it ends the loop.
        for (int64_t number = 0; reached; ++number) {
            const std::optional<std::string> outcome = attempt([&](const auto& call) {
                // Lives only around the call itself, so what the attempt prepares or checks
                // outside it can allocate freely.
                const FailingAllocation failure(number);
                const bool result = call();
                // Has to be asked while the failure object lives: its destructor resets the
                // counter to -1, which reads as reached, and the loop would not end.
                reached = FailingAllocation::WasReached();
                return result;
            });
            // No outcome is accepted only if an allocation did fail. A call may also get over the
            // failure, but then its result must be the expected one.
            if (outcome || !reached) {
                EXPECT_EQ(outcome, expected) << label << " without allocation " << number;
            }
        }
        EXPECT_EQ(CountDescriptors(), descriptors) << label;
        // Tried from another thread, because a thread that already holds a mutex cannot learn this
        // by trying to lock it again.
        EXPECT_TRUE(std::async(std::launch::async, IsLockFree).get()) << label;
    }

    // After a failure the target must be as it was, and alone.
    std::optional<std::string> Rewrite(const std::string& name, const Bytes& old,
                                       std::invocable<VelkWideString> auto call) {
        const HostString target(Folder.Write(name, old));
        // Listed after the target is written, so that any further name is a leftover of the call.
        const std::vector<std::string> names = Folder.Names();
        const bool done = call(target);
        EXPECT_EQ(Folder.Names(), names);
        const Bytes now = ReadFile(Folder / name);
        // A failed call that changed the file does return a text, and its "failed" cannot match
        // the outcome of a successful first run.
        if (!done && now == old) return std::nullopt;
        return (done ? "done: " : "failed: ") + std::to_string(now.size()) + " bytes, digest " +
               std::to_string(std::hash<std::string_view>()(AsText(now)));
    }

    const std::vector<SampleFile> Samples = SampleFiles();
    // Refers into Samples and must stay declared after it, as members are initialized in the order
    // of their declaration.
    const Bytes& Photo = Samples.front().Content;

private:
    static ptrdiff_t CountDescriptors() {
        // Listing the folder takes a descriptor of its own, which is in both counts and so cancels
        // out.
        return std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd"));
    }
    static bool IsLockFree() { return std::unique_lock(LibLock, std::try_to_lock).owns_lock(); }
};

TEST_F(Exhaustion, ReadingFailsOrIsRight) {
    for (const SampleFile& sample : Samples) {
        const HostString name(Folder.Write(sample.Name, sample.Content));
        // Makes sure that the sample can be read at all.
        EXPECT_TRUE(Load(Folder / sample.Name)) << sample.Name;
        for (const FileExport& function : ReadingExports()) {
            FailEachAllocation(sample.Name + " in " + function.Name, [&](const Starve& starve) {
                HostVariables host;
                const bool done = starve([&] { return function.Call(host, name); });
                return done ? std::optional(host.Contents()) : std::nullopt;
            });
        }
    }
}

TEST_F(Exhaustion, SavingKeepsTheOldFileOrWritesTheWholeNewOne) {
    const HostString exifSource(Folder.Write("source.jpg", Photo));
    for (const std::string extension : kSavedExtensions) {
        for (const int depth : {0, 3, 5}) {
            FailEachAllocation(extension + " at depth " + std::to_string(depth), [&](const Starve& starve) {
                // Made anew for each attempt and outside Starve, so its allocations are not among
                // those that fail.
                const VelkBitmapHandle handle = BitmapOf(Gradient({24, 16})).ReleaseHandle();
                // The old content is the JPEG photo whatever the extension, so an untouched target
                // is easily told from a rewritten one.
                return Rewrite("target." + extension, Photo, [&](VelkWideString target) {
                    return starve([&] { return MySaveImgFile(handle, target, 0, exifSource, depth, 0, 0); });
                });
            });
        }
    }
}

TEST_F(Exhaustion, RotatingKeepsTheOldFileOrWritesTheWholeNewOne) {
    FailEachAllocation("rotation", [&](const Starve& starve) {
        return Rewrite("photo.jpg", Photo,
                       [&](VelkWideString target) { return starve([&] { return MyJpegLosslessRotate(target, 3); }); });
    });
}

}  // namespace
}  // namespace velk
