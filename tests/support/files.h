#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/streams/memory_stream.h"

namespace velk {

// A folder of a test's own, removed with all that it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    std::filesystem::path Write(std::string_view name, ByteView content) const;
    // Sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

Bytes ReadFile(const std::filesystem::path& path);

Bytes Join(std::initializer_list<Bytes> pieces);
Bytes BytesOf(std::string_view text);
Bytes CutTo(size_t size, Bytes bytes);
// As many of the bytes from the start on as there are, up to the count.
Bytes Slice(const Bytes& bytes, size_t start, size_t count = SIZE_MAX);
// One zlib stream that holds the bytes.
Bytes Deflated(const Bytes& data);

// A disk that is full after so many bytes.
class FullDiskStream : public TMemoryStream {
public:
    explicit FullDiskStream(int64_t room) : room_(room) {}

    size_t Write(ByteView bytes) override {
        return TMemoryStream::Write(bytes.first(std::clamp<int64_t>(room_ - GetPosition(), 0, std::ssize(bytes))));
    }

private:
    int64_t room_;
};

}  // namespace velk
