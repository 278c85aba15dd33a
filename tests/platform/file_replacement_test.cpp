#include "platform/system/file_replacement.h"

#include <gmock/gmock.h>

#include "support/files.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(FileReplacement, LeavesNoTraceWithoutACommit) {
    const ScratchFolder folder;
    const fs::path photo = folder.Write("photo", AsBytes("old"));
    folder.Write("photo0", AsBytes("somebody else's"));
    {
        FileReplacement replacement(photo);
        replacement.Stream().WriteBuffer(AsBytes("new"));
        EXPECT_THAT(folder.Names(), ElementsAre("photo", "photo0", "photo1"));
    }
    EXPECT_THAT(folder.Names(), ElementsAre("photo", "photo0"));
    EXPECT_EQ(ReadFile(photo), BytesOf("old"));
}

TEST(FileReplacement, KeepsPermissionsAndLinks) {
    const ScratchFolder folder;
    const fs::path photo = folder.Write(std::string(255, 'p'), AsBytes("old"));
    fs::permissions(photo, fs::perms{0640});
    fs::create_symlink(photo.filename(), folder / "link");

    FileReplacement replacement(folder / "link");
    replacement.Stream().WriteBuffer(AsBytes("new"));
    replacement.Commit();
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(ReadFile(photo), BytesOf("new"));
    EXPECT_EQ(fs::status(photo).permissions(), fs::perms{0640});
}

}  // namespace
}  // namespace velk
