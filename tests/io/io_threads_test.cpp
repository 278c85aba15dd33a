/*
 * Shows when TImageIO hands its work to another thread in AsyncMode. Work on its own container
 * runs on the calling thread and is done on return. Once Container points at a caller's object,
 * loads and saves are deferred, so a test calls WaitThreads before it reads the picture, Aborting
 * or the folder.
 */
#include <thread>

#include "io/image_io.h"
#include "support/containers.h"
#include "support/files.h"

namespace velk {
namespace {

TEST(AsyncMode, DefersOnlyTheWorkOnACallersContainer) {
    const ScratchFolder folder;
    const auto name = [&] { return (folder / "a.tif").u16string(); };
    TImageContainer callers;
    TImageIO io;
    std::thread::id worker;
    io.OnFinishWork = [&](void*) { worker = std::this_thread::get_id(); };
    io.AsyncMode = true;
    Paint(*io.Container, Sketch("RG/BW"));
    io.SaveToFile(name());
    EXPECT_EQ(io.LoadFromFileTIFF(name()), 1);
    EXPECT_EQ(worker, std::this_thread::get_id());

    io.Container = &callers;
    // The result is -1 because the load is still to come, where the direct load above gave 1.
    EXPECT_EQ(io.LoadFromFileTIFF(name()), -1);
    io.WaitThreads(false);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(PictureOf(callers), Sketch("RG/BW"));

    io.LoadFromFileJpeg((folder / "missing.jpg").u16string());
    io.WaitThreads(false);
    EXPECT_TRUE(io.Aborting);
}

TEST(AsyncMode, LoadsACopyOfTheCallersBuffer) {
    TImageIO writer;
    Paint(*writer.Container, Sketch("RG/BW"));
    TMemoryStream file;
    writer.SaveToStreamFormat(file, FileFormat::Bmp);

    TImageContainer callers;
    TImageIO io;
    io.Container = &callers;
    io.AsyncMode = true;
    Bytes buffer = file.Release();
    io.LoadFromBuffer(buffer, FileFormat::Unknown);
    // Clearing the bytes before the wait would spoil the picture if the deferred load still read
    // the caller's buffer.
    std::ranges::fill(buffer, 0);
    io.WaitThreads(false);
    EXPECT_EQ(PictureOf(callers), Sketch("RG/BW"));
}

TEST(AsyncMode, ACancelledSaveLeavesNoFile) {
    const ScratchFolder folder;
    TImageContainer callers;
    Paint(callers, Gradient({16, 16}));
    TImageIO io;
    io.Container = &callers;
    io.AsyncMode = true;
    // Holds the save in progress until Aborting is set, so that WaitThreads(true) meets unfinished
    // work and has to cancel it.
    io.OnProgress = [&](void*, int, bool&) {
        while (!io.Aborting) std::this_thread::yield();
    };
    io.SaveToFileJpeg((folder / "a.jpg").u16string());
    io.WaitThreads(true);
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace velk
