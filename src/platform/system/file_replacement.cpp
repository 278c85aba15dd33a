#include "platform/system/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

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

void CopyOwnerAndPermissions(const struct stat& from, const File& to) {
    // Only root may give a file away, but any member may set its group. File systems without owners or modes refuse
    // all of this, and have nothing to keep.
    if (fchown(to.Descriptor(), from.st_uid, from.st_gid) != 0) {
        [[maybe_unused]] const int refused = fchown(to.Descriptor(), -1, from.st_gid);
    }
    fchmod(to.Descriptor(), from.st_mode & ALLPERMS);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : target_(FollowLinks(path)) {
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT || !fs::path(target_).has_filename()) Fail(path);

    for (int number = 0; !stream_; ++number) {
        std::string name = WorkName(target_, number);
        if (name == target_) continue;
        if (File file = File::CreateNew(name, exists ? File::kPrivatePermissions : File::kUsualPermissions)) {
            if (exists) CopyOwnerAndPermissions(old, file);
            workName_ = std::move(name);
            stream_.emplace(std::move(file));
        } else if (errno != EEXIST) {
            Fail(path);
        }
    }
}

FileReplacement::~FileReplacement() {
    if (!workName_.empty()) DeleteFile(workName_);
}

void FileReplacement::Commit() {
    RequireNoShortage();
    if (!stream_->Handle().FlushAndClose() || std::rename(workName_.c_str(), target_.c_str()) != 0) Fail(target_);
    workName_.clear();
}

}  // namespace velk
