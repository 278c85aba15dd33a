#pragma once

#include <optional>
#include <string>

#include "platform/streams/handle_stream.h"

namespace velk {

// Replaces a file whole or not at all. The new content goes to a work file beside the target, named like it plus the
// first number not yet taken. Without a successful Commit the target is untouched and the work file disappears.
// Permissions stay, and a symbolic link is followed and stays a link. Failures throw EInOutError.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    TStream& Stream() { return *stream_; }
    void Commit();

private:
    std::string target_;
    std::string workName_;
    std::optional<THandleStream> stream_;
};

}  // namespace velk
