#include "platform/system/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <concepts>
#include <cstdio>
#include <filesystem>
#include <string>

namespace velk {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(const std::string& path) { throw EInOutError("Cannot create file " + path); }

std::string FollowLinks(fs::path path) {
    std::error_code error;
    for (int links = 0; links < kMaxLinks; ++links) {
        const fs::path next = fs::read_symlink(path, error);
        if (error) return path;
        path = path.parent_path() / next;
    }
    Fail(path);
}

// The target's name may already be as long as a name can be.
std::string WorkName(const fs::path& target, int number) {
    const std::string suffix = std::to_string(number);
    return target.parent_path() / (target.filename().string().substr(0, NAME_MAX - suffix.size()) + suffix);
}

// Gives the work file the first of its names that nothing has yet, through `claim`, which fails with EEXIST for a name
// that is taken.
std::string ClaimWorkName(const std::string& target, std::predicate<const std::string&> auto claim) {
    for (int number = 0;; ++number) {
        std::string name = WorkName(target, number);
        if (name == target) continue;
        if (claim(name)) return name;
        if (errno != EEXIST) Fail(target);
    }
}

std::string FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : "."; }

void CopyOwnerAndPermissions(const struct stat& from, const File& to) {
    // Only root may give a file away, but any member may set its group. File systems without owners or modes refuse
    // all of this, and have nothing to keep.
    if (fchown(to.Descriptor(), from.st_uid, from.st_gid) != 0) {
        [[maybe_unused]] const int refused = fchown(to.Descriptor(), -1, from.st_gid);
    }
    fchmod(to.Descriptor(), from.st_mode & ALLPERMS);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, WorkFile kind) : target_(FollowLinks(path)) {
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT || !fs::path(target_).has_filename()) Fail(path);
    // A rename asks only the folder's leave, so it would let whoever may write the folder put a file of their own in
    // the place of one that is not theirs to write.
    if (exists && !MayMakeWritable(target_)) Fail(path);

    const unsigned permissions = exists ? File::kPrivatePermissions : File::kUsualPermissions;
    File file = kind == WorkFile::Unnamed ? File::CreateUnnamed(FolderOf(target_), permissions) : File();
    unnamed_ = file.Duplicate();
    // Any refusal of an unnamed file leads here too. Where it was more than the file system's lack of them (a folder
    // that takes no new file, a full disk), the numbered file is refused as well, and that is the failure.
    if (!unnamed_) {
        workName_ = ClaimWorkName(target_, [&](const std::string& name) {
            file = File::CreateNew(name, permissions);
            return static_cast<bool>(file);
        });
    }
    if (exists) CopyOwnerAndPermissions(old, file);
    stream_.emplace(std::move(file));
}

FileReplacement::~FileReplacement() {
    if (!workName_.empty()) DeleteFile(workName_);
}

void FileReplacement::Commit() {
    RequireNoShortage();
    if (!stream_->Handle().FlushAndClose()) Fail(target_);
    if (unnamed_) {
        // A target that is not there yet takes the file's name at once. No call puts an unnamed file in the place of a
        // named one, so over a target that is there it has a name of its own from here to the rename, and only then.
        if (unnamed_.Link(target_)) return;
        if (errno != EEXIST) Fail(target_);
        workName_ = ClaimWorkName(target_, [&](const std::string& name) { return unnamed_.Link(name); });
    }
    if (std::rename(workName_.c_str(), target_.c_str()) != 0) Fail(target_);
    workName_.clear();
}

}  // namespace velk
