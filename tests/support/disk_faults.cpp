/*
 * Makes file replacement fail in chosen ways and checks that the old file survives. Failing
 * renames and sudden death come from replacing two C library calls, steered by the two variables
 * below; a full disk and a read-only folder come from process limits and permissions. The helpers
 * undo their fault on leaving, so that faults can follow one another on the same file.
 */
#include "support/disk_faults.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>

#include "support/other_user.h"

namespace {

bool renameFails = false;
// At its maximum no write is cut short.
off_t killedAtOffset = std::numeric_limits<off_t>::max();

}  // namespace

// These two stand before the C library's for the whole test program, the platform library included.
extern "C" [[gnu::visibility("default")]] int rename(const char* from, const char* to) noexcept {
    // Calling rename here would only come back to this function.
    if (!renameFails) return renameat(AT_FDCWD, from, AT_FDCWD, to);
    errno = EIO;
    return -1;
}

extern "C" [[gnu::visibility("default")]] ssize_t pwrite(int file, const void* bytes, size_t count, off_t offset) {
    // If the limit is 100, a write of 50 bytes at 80 stores 20 and then dies; one that starts
    // beyond 100 stores none.
    const size_t allowed = std::clamp<off_t>(killedAtOffset - offset, 0, static_cast<off_t>(count));
    const ssize_t written = syscall(SYS_pwrite64, file, bytes, allowed, offset);
    // This signal cannot be caught, so the code under test gets no chance to clean up.
    if (allowed < count) std::raise(SIGKILL);
    return written;
}

namespace velk {

namespace fs = std::filesystem;

// A write beyond the room would also raise a signal that ends the tests, as it would end a host.
bool WithRoomFor(size_t room, const Rewrite& rewrite) {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops. Lowering the hard one too could not be undone without privileges.
    const rlimit tight{room, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    const ScopeExit restore([&] { setrlimit(RLIMIT_FSIZE, &usual); });
    return rewrite();
}

bool InReadOnlyFolder(const fs::path& file, const Rewrite& rewrite) {
    fs::permissions(file.parent_path(), fs::perms{0555});
    const ScopeExit restoreFolder([&] { fs::permissions(file.parent_path(), fs::perms::owner_all); });
    // Root passes over permission bits, so the folder's mode would not stop it.
    if (geteuid() != 0) return rewrite();
    struct stat owner {};
    EXPECT_EQ(stat(file.c_str(), &owner), 0);
    // The other user must own the file, so that the folder is what stands in the way. The group
    // stays as it is.
    EXPECT_EQ(chown(file.c_str(), kNobody, -1), 0);
    // Guards run in reverse order, so the owner comes back before the folder's permissions.
    const ScopeExit restoreOwner([&] { EXPECT_EQ(chown(file.c_str(), owner.st_uid, -1), 0); });
    return AsNobody(rewrite);
}

namespace {

bool WithFailingRename(const Rewrite& rewrite) {
    renameFails = true;
    const ScopeExit restore([] { renameFails = false; });
    return rewrite();
}

bool IsKilledAfter(size_t written, const Rewrite& rewrite) {
    // The limit is set in the child's copy of the memory, so the parent goes on writing without
    // one.
    const pid_t child = fork();
    if (child == 0) {
        killedAtOffset = static_cast<off_t>(written);
        // Reached only if the rewrite ends alive, which the parent then sees as a normal exit.
        // _exit skips the test program's own exit handlers.
        _exit(rewrite());
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

void ExpectFileSurvivesFaults(const ScratchFolder& folder, std::string_view name, const Rewrite& rewrite) {
    SCOPED_TRACE(name);
    const fs::path file = folder / name;
    const Bytes old = ReadFile(file);
    const fs::perms permissions = fs::status(file).permissions();
    const std::vector<std::string> names = folder.Names();
    const auto untouched = [&] {
        return ReadFile(file) == old && fs::status(file).permissions() == permissions && folder.Names() == names;
    };

    ASSERT_TRUE(rewrite()) << "without a fault";
    // The length of the new content sets how many full-disk runs follow, so one rewrite has to
    // succeed first.
    const size_t size = fs::file_size(file);
    folder.Write(name, old);

    for (size_t room = 0; room < size; ++room)
        ASSERT_TRUE(!WithRoomFor(room, rewrite) && untouched()) << "disk full at byte " << room << " of " << size;
    EXPECT_TRUE(!WithFailingRename(rewrite) && untouched()) << "failing rename";
    EXPECT_TRUE(!InReadOnlyFolder(file, rewrite) && untouched()) << "read-only folder";

    // Names are not compared here, since a killed process may leave its work file; the loop below
    // removes it. The binary search needs the names in sorted order.
    EXPECT_TRUE(IsKilledAfter(size / 2, rewrite) && ReadFile(file) == old) << "killed half-way";
    for (const std::string& left : folder.Names())
        if (!std::ranges::binary_search(names, left)) fs::remove(folder / left);
}

}  // namespace velk
