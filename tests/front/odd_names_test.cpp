/*
 * Gives the exports names that lead to no readable picture and checks that they fail and leave the
 * folder as it was. Each test goes through all the extensions, since the extension selects the
 * loader or saver. ExpectUnreadable tries the reading exports and the rotation, and Save tries to
 * write.
 */
#include <sys/stat.h>

#include "platform/base/host_strings.h"
#include "support/every_export.h"
#include "support/jpeg_files.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// One for each way through the loaders and savers.
constexpr const char* kExtensions[] = {"",     ".xyz", ".jpg", ".png", ".tif", ".gif", ".bmp",
                                       ".pcx", ".dcx", ".tga", ".ppm", ".ico", ".cur", ".wmf",
                                       ".emf", ".dng", ".sgi", ".pcd", ".psd", ".psp", ".wbmp"};

class OddNames : public LibraryTest {
protected:
    static void ExpectUnreadable(VelkWideString name, const std::string& label) {
        for (const FileExport& function : ReadingExports()) {
            // Fresh for each function, so that none sees what another left in them.
            HostVariables host;
            EXPECT_FALSE(function.Call(host, name)) << label << " in " << function.Name;
        }
        EXPECT_FALSE(MyJpegLosslessRotate(name, 3)) << label;
    }

    static bool Save(VelkWideString name, VelkWideString exifSource = nullptr) {
        return MySaveImgFile(VelkHandleCreate(2, 2), name, 0, exifSource, 5, 0, 0);
    }
};

TEST_F(OddNames, WhatIsNoPictureFileFailsAndStaysAsItIs) {
    for (const std::string extension : kExtensions) {
        const fs::path folder = Folder / ("folder" + extension), fifo = Folder / ("fifo" + extension),
                       link = Folder / ("link" + extension), empty = Folder.Write("empty" + extension, {});
        fs::create_directory(folder);
        // Opening a FIFO for reading blocks until a writer appears, so a loader that simply opened
        // it would hang the test.
        ASSERT_EQ(mkfifo(fifo.c_str(), S_IRWXU), 0);
        fs::create_symlink("nowhere/nothing", link);
        const std::vector<std::string> names = Folder.Names();

        for (const fs::path& path : {folder, fifo, link, empty}) ExpectUnreadable(HostString(path), path);
        // The empty file is left out, as it is a regular file that a save may replace.
        for (const fs::path& path : {folder, fifo, link}) EXPECT_FALSE(Save(HostString(path))) << path;
        EXPECT_TRUE(fs::is_directory(folder) && fs::is_fifo(fifo) && fs::is_symlink(link) && fs::is_empty(empty));
        // Also catches temporary files left behind by a failed save.
        EXPECT_EQ(Folder.Names(), names);

        // As the source of metadata they may count as none, but nothing waits for the FIFO.
        const ScratchFolder elsewhere;
        for (const char* target : {"copy.jpg", "copy.tif"}) Save(HostString(elsewhere / target), HostString(fifo));
    }
}

TEST_F(OddNames, ALoneSurrogateIsNotTakenForAnotherCharacter) {
    const Bytes jpeg = MakeJpeg(Gradient({16, 16}));
    for (const std::string extension : kExtensions) {
        // Holds a good JPEG under the replacement character. A conversion that put this character
        // in place of the surrogate would find the file, and then load it or overwrite it.
        const fs::path twin = Folder.Write("\uFFFD" + extension, jpeg);
        const std::vector<std::string> names = Folder.Names();
        const HostString name(twin);
        static_cast<VelkWideString>(name)[ViewOf(name).rfind(u'\uFFFD')] = 0xD800;

        ExpectUnreadable(name, extension);
        EXPECT_FALSE(Save(name)) << extension;
        EXPECT_EQ(ReadFile(twin), jpeg);
        EXPECT_EQ(Folder.Names(), names);
    }
}

}  // namespace
}  // namespace velk
