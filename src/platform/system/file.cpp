/*
 * Wraps the Linux file calls so that a refusal shows as an empty File, a short count or false.
 * Whatever way a File is opened, it passes through the descriptor constructor, which admits
 * regular files only and records their size. Reads and writes name their offset and leave the
 * descriptor's own position alone. A write that falls short is remembered until FlushAndClose
 * reports it.
 */
#include "platform/system/file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

namespace velk {
namespace {

// Repeats a read or a write, which may be partial or interrupted, until it is complete or gets no further.
size_t TransferAll(size_t size, std::invocable<size_t> auto transferFrom) {
    size_t done = 0;
    while (done < size) {
        const ssize_t count = transferFrom(done);
        if (count < 0 && errno == EINTR) continue;
        // Zero means no progress, such as a read at the end of the file; going on would loop
        // forever.
        if (count <= 0) break;
        done += count;
    }
    return done;
}

// Growing a file past the process's limit would raise SIGXFSZ in the host.
bool WithinSizeLimit(uint64_t size) {
    rlimit limit{};
    // A limit that cannot be read counts as none.
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || size <= limit.rlim_cur;
}

// Linking the descriptor itself (AT_EMPTY_PATH) takes a privilege; the process's own view of its descriptors does not.
std::string PathOfDescriptor(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

}  // namespace

// O_NONBLOCK keeps the open from waiting for a pipe's other end, and O_NOCTTY keeps a terminal
// from becoming the process's own.
File::File(const std::string& path, int flags, unsigned permissions)
    : File(open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissions)) {}

File::File(int descriptor) : descriptor_(descriptor) {
    // Leaves errno as open set it; ClaimWorkName tells a taken name from other failures by it.
    if (descriptor_ < 0) return;
    struct stat status {};
    if (fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
        size_ = status.st_size;
    } else {
        close(std::exchange(descriptor_, -1));
    }
}

File File::Open(const std::string& path, FileAccess access) {
    return {path, access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR, 0};
}

File File::Create(const std::string& path) { return {path, O_RDWR | O_CREAT | O_TRUNC, kUsualPermissions}; }

File File::CreateNew(const std::string& path, unsigned permissions) {
    return {path, O_RDWR | O_CREAT | O_EXCL, permissions};
}

File File::CreateUnnamed(const std::string& folder, unsigned permissions) {
    File file(folder, O_RDWR | O_TMPFILE, permissions);
    // Link goes through this path, so without a usable /proc the file could never be named. Better
    // to learn that before anything is written.
    if (file && faccessat(AT_FDCWD, PathOfDescriptor(file.descriptor_).c_str(), F_OK, 0) != 0) return {};
    return file;
}

// The size is taken afresh and lostData_ starts out false, so only the File that did the writing
// knows of a short write.
File File::Duplicate() const { return File(fcntl(descriptor_, F_DUPFD_CLOEXEC, 0)); }

File::File(File&& other) noexcept { *this = std::move(other); }

// After the swap the other object holds the previous descriptor and closes it when destroyed.
File& File::operator=(File&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(size_, other.size_);
    std::swap(lostData_, other.lostData_);
    return *this;
}

File::~File() {
    if (descriptor_ >= 0) close(descriptor_);
}

bool File::Resize(int64_t size) {
    if (!WithinSizeLimit(size) || ftruncate(descriptor_, size) != 0) return false;
    size_ = size;
    return true;
}

size_t File::ReadAt(int64_t offset, ByteSpan buffer) const {
    // With a size of 100, a 64-byte buffer at offset 90 gets 10 bytes, and at offset 120 none.
    const size_t available = std::clamp<int64_t>(size_ - offset, 0, std::ssize(buffer));
    return TransferAll(available,
                       [&](size_t done) { return pread(descriptor_, &buffer[done], available - done, offset + done); });
}

size_t File::WriteAt(int64_t offset, ByteView bytes) {
    // A write that would end past the process's limit is dropped whole, not cut short.
    const size_t count = TransferAll(WithinSizeLimit(offset + bytes.size()) ? bytes.size() : 0, [&](size_t done) {
        return pwrite(descriptor_, &bytes[done], bytes.size() - done, offset + done);
    });
    // Overwriting inside the file leaves the size alone: 50 bytes at 20 keep a size of 100, while
    // at 80 they make it 130.
    if (count > 0) size_ = std::max<int64_t>(size_, offset + count);
    if (count < bytes.size()) lostData_ = true;
    return count;
}

bool File::Link(const std::string& path) const {
    return linkat(AT_FDCWD, PathOfDescriptor(descriptor_).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool File::FlushAndClose() {
    const bool flushed = fsync(descriptor_) == 0;
    // Closes even when the flush failed, which is why the results are combined only afterwards.
    const bool closed = close(std::exchange(descriptor_, -1)) == 0;
    return flushed && closed && !lostData_;
}

PathKind KindOfPath(const std::string& path) {
    struct stat status {};
    // The lstat catches a link whose target is gone: the name is taken, so it is not Missing.
    if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) return PathKind::Missing;
    return S_ISDIR(status.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool MayMakeWritable(const std::string& path) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
    // The owner's own bit is all that counts for the owner, who may always set it. A read-only file system or an
    // immutable file answers otherwise than EACCES, and would refuse the bit as well.
    struct stat status {};
    // errno has to be tested first, since stat may overwrite it.
    return errno == EACCES && stat(path.c_str(), &status) == 0 && status.st_uid == geteuid() &&
           (status.st_mode & S_IWUSR) == 0;
}

void MakeWritable(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0)
        chmod(path.c_str(), (status.st_mode & ALLPERMS) | S_IWUSR);
}

std::optional<std::chrono::sys_seconds> GetFileDate(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(status.st_mtime));
}

bool SetFileDate(const std::string& path, std::chrono::sys_seconds date) {
    // The first entry is the access time, which stays; the second is the modification time.
    const timespec times[] = {{.tv_nsec = UTIME_OMIT}, {.tv_sec = date.time_since_epoch().count()}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::string TemporaryFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // Appending an empty path adds the separator: /tmp becomes /tmp/.
    return error ? P_tmpdir "/" : (folder / "").string();
}

uint64_t FreeDiskSpace(const std::string& folder) {
    struct statvfs status {};
    // Counts the blocks open to unprivileged users. A failed query gives 0, the same as a full
    // disk.
    return statvfs(folder.c_str(), &status) == 0 ? uint64_t{status.f_bavail} * status.f_frsize : 0;
}

}  // namespace velk
