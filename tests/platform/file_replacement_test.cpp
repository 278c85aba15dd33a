/*
 * Checks that a file is replaced as a whole on commit and otherwise left as it was. New content
 * goes to a work file through Stream, and Commit puts it in the target's place; without a commit,
 * the destructor drops it. The tests run with a work file that has no name in the folder and with
 * a numbered one, counting folder entries to tell them apart.
 */
#include "platform/system/file_replacement.h"

#include <gmock/gmock.h>

#include "support/files.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using WorkFile = FileReplacement::WorkFile;

struct Way {
    const char* Name;
    // The count is how many extra folder entries show up while the replacement is open.
    WorkFile Kind;
    size_t WorkFilesWhileWriting;
};
const Way kWays[] = {{"unnamed", WorkFile::Unnamed, 0}, {"numbered", WorkFile::Numbered, 1}};

TEST(FileReplacement, LeavesNoTraceWithoutACommit) {
    for (const auto& [way, kind, workFiles] : kWays) {
        SCOPED_TRACE(way);
        const ScratchFolder folder;
        const fs::path photo = folder.Write("photo", AsBytes("old"));
        // This occupies the first numbered name, so the work file needs another one and must not
        // touch this file.
        folder.Write("photo0", AsBytes("somebody else's"));
        {
            FileReplacement replacement(photo, kind);
            replacement.Stream().WriteBuffer(AsBytes("new"));
            EXPECT_EQ(folder.Names().size(), 2 + workFiles);
        }
        // The replacement is destroyed by now, and its work file must have gone with it.
        EXPECT_THAT(folder.Names(), ElementsAre("photo", "photo0"));
        EXPECT_EQ(ReadFile(photo), BytesOf("old"));
    }
}

TEST(FileReplacement, CreatesAMissingTargetOnlyOnCommit) {
    for (const auto& [way, kind, workFiles] : kWays) {
        SCOPED_TRACE(way);
        const ScratchFolder folder;
        FileReplacement replacement(folder / "photo", kind);
        replacement.Stream().WriteBuffer(AsBytes("new"));
        EXPECT_EQ(folder.Names().size(), workFiles);
        replacement.Commit();
        // The replacement still exists here, so Commit itself must have cleared the work name.
        EXPECT_THAT(folder.Names(), ElementsAre("photo"));
        EXPECT_EQ(ReadFile(folder / "photo"), BytesOf("new"));
    }
}

TEST(FileReplacement, ReplacesThroughAFreeNameKeepingPermissionsAndLinks) {
    for (const auto& [way, kind, workFiles] : kWays) {
        SCOPED_TRACE(way);
        const ScratchFolder folder;
        // The longest name a file can have leaves no room for a number after it, and someone else's file already has
        // the first work name.
        const std::string name(255, 'p');
        // With 255 characters used up, the work name drops one from the front to fit its digit;
        // this one has 254 letters and "0".
        const std::string taken = name.substr(1) + "0";
        const fs::path photo = folder.Write(name, AsBytes("old"));
        folder.Write(taken, AsBytes("somebody else's"));
        fs::permissions(photo, fs::perms{0640});
        // The link's target is relative, so it has to be resolved from the folder of the link.
        fs::create_symlink(name, folder / "link");

        FileReplacement replacement(folder / "link", kind);
        replacement.Stream().WriteBuffer(AsBytes("new"));
        EXPECT_EQ(folder.Names().size(), 3 + workFiles);
        replacement.Commit();
        EXPECT_THAT(folder.Names(), UnorderedElementsAreArray({name, taken, std::string("link")}));
        // Commit has to replace the file behind the link; renaming over the given path would turn
        // the link into a plain file.
        EXPECT_TRUE(fs::is_symlink(folder / "link"));
        EXPECT_EQ(ReadFile(photo), BytesOf("new"));
        EXPECT_EQ(ReadFile(folder / taken), BytesOf("somebody else's"));
        // The new content arrives in a different file, so the old mode has to be carried over.
        EXPECT_EQ(fs::status(photo).permissions(), fs::perms{0640});
    }
}

}  // namespace
}  // namespace velk
