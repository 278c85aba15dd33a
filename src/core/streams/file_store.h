#pragma once

#include <list>
#include <optional>
#include <string>

#include "platform/streams/handle_stream.h"

namespace velk {

enum TAccessFlags : uint8_t { afRead = 1, afWrite = 2, afReadWrite = afRead | afWrite };

// A name that nothing in the folder has yet.
std::string MakeTempFileName(std::string_view prefix, const std::string& folder);

// A new private file that loses its name at once, so that not even a killed process leaves it behind.
class TTemporaryFileStream : public THandleStream {
public:
    // Throws EInOutError.
    explicit TTemporaryFileStream(const std::string& fileName);
};

// Keeps pixels that are too many for memory in a temporary file, and lends out copies of ranges of it.
// A read or write that fails throws EInOutError.
class TFileStore {
public:
    bool IsOpen() const { return tempStream_.has_value(); }
    bool OpenTempFile(std::string_view prefix, uint64_t size);
    void Release();

    // Filled from the file with afRead, else with zeros; written back when it is unmapped with afWrite.
    ByteSpan MapWindow(TAccessFlags access, size_t length, int64_t offset);
    void UnmapWindow(ByteView buffer);
    void UnmapAll();

    void CopyTo(TFileStore& target, uint64_t count, int64_t position);

private:
    struct Window {
        int64_t Offset;
        Bytes Buffer;
        TAccessFlags Access;
    };

    std::optional<TTemporaryFileStream> tempStream_;
    std::list<Window> mappedWindows_;
};

}  // namespace velk
