#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/base/bytes.h"

namespace velk {

enum class FileAccess : uint8_t { Read, Write, ReadWrite };

// An open regular file, or none: folders, devices and pipes are refused without waiting for them.
class File {
public:
    static constexpr unsigned kUsualPermissions = 0666;
    static constexpr unsigned kPrivatePermissions = 0600;

    static File Open(const std::string& path, FileAccess access);
    // Empties a file that exists. What a user could miss is written through FileReplacement instead.
    static File Create(const std::string& path);
    // Fails when anything has that name.
    static File CreateNew(const std::string& path, unsigned permissions);
    // Has no name, and is gone once closed, until Link gives it one. None where the folder's file system keeps no such
    // files, or where this process could not name one later.
    static File CreateUnnamed(const std::string& folder, unsigned permissions);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    explicit operator bool() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }

    // The size when it was opened, and whatever this object has changed since.
    int64_t Size() const { return size_; }
    bool Resize(int64_t size);

    size_t ReadAt(int64_t offset, ByteSpan buffer) const;
    size_t WriteAt(int64_t offset, ByteView bytes);

    // Another descriptor of the same open file, which keeps the file open when this one is closed.
    File Duplicate() const;
    // Names a file that CreateUnnamed made. Fails when anything has that name.
    [[nodiscard]] bool Link(const std::string& path) const;

    // True when everything that was ever written has reached the disk.
    [[nodiscard]] bool FlushAndClose();

private:
    File(const std::string& path, int flags, unsigned permissions);
    explicit File(int descriptor);

    int descriptor_ = -1;
    int64_t size_ = 0;
    bool lostData_ = false;
};

enum class PathKind : uint8_t { Missing, Folder, Other };

PathKind KindOfPath(const std::string& path);
bool DeleteFile(const std::string& path);
// True when this process may write the file, or may give itself leave to as the file's owner. Asks, and changes
// nothing.
bool MayMakeWritable(const std::string& path);
// Gives the owner leave to write, where this process may.
void MakeWritable(const std::string& path);

// When the file was last written.
std::optional<std::chrono::sys_seconds> GetFileDate(const std::string& path);
bool SetFileDate(const std::string& path, std::chrono::sys_seconds date);

// Ends in a separator.
std::string TemporaryFolder();
uint64_t FreeDiskSpace(const std::string& folder);

}  // namespace velk
