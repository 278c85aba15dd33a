#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/streams/handle_stream.h"

namespace velk {

// Replaces a file whole or not at all. The new content goes to a work file in the target's folder that has no name
// until Commit: it then takes the target's name when that is free, and otherwise a name of its own just for the rename,
// so that a process killed at any other moment leaves nothing behind. File systems without unnamed files get a work
// file named like the target plus the first number not yet taken, from the start. Without a successful Commit the
// target is untouched and the work file disappears. Permissions stay, and a symbolic link is followed and stays a
// link. A target is replaced only where this process may write it, or make it writable as its owner would. Failures
// throw EInOutError.
class FileReplacement {
public:
    // Numbered is what a file system without unnamed files gets anyway; only tests ask for it.
    enum class WorkFile : uint8_t { Unnamed, Numbered };

    explicit FileReplacement(const std::string& path, WorkFile kind = WorkFile::Unnamed);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    TStream& Stream() { return *stream_; }
    void Commit();

private:
    std::string target_;
    // Empty while the work file has no name.
    std::string workName_;
    // A second hold on an unnamed work file, so that the stream's can be closed, and its close checked, before the
    // file has a name. None for a numbered one.
    File unnamed_;
    std::optional<THandleStream> stream_;
};

}  // namespace velk
