#pragma once

#include <tiffio.h>

#include <memory>
#include <optional>

#include "platform/streams/stream_reader.h"

namespace velk::imaging {

// A stream opened by libtiff, which says nothing and can take only so much memory and input.
class TiffFile {
public:
    // Stands at the first page. Throws EBadData when its directory cannot be read.
    explicit TiffFile(TStream& stream);
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* Handle() const { return handle_.get(); }
    uint64_t Size() const { return size_; }

    // A tag of the current page that holds one number. T must be the type that libtiff keeps it in.
    template <class T>
    std::optional<T> Find(uint32_t tag) const {
        T value{};
        return TIFFGetFieldDefaulted(Handle(), tag, &value) == 1 ? std::optional(value) : std::nullopt;
    }
    uint16_t Short(uint32_t tag) const { return Find<uint16_t>(tag).value_or(0); }
    uint32_t Long(uint32_t tag) const { return Find<uint32_t>(tag).value_or(0); }

    // As much of a strip or tile as the file holds, undecoded.
    Bytes StoredBlock(uint32_t index) const;

private:
    static tmsize_t Read(thandle_t file, void* buffer, tmsize_t count) noexcept;
    static toff_t Seek(thandle_t file, toff_t offset, int whence) noexcept;

    TStream& stream_;
    // Reads ahead for as long as libtiff reads on: strips are often a few kilobytes each, and system calls are dear.
    mutable std::optional<StreamReader> readAhead_;
    uint64_t size_;
    mutable uint64_t readAllowance_;
    std::unique_ptr<TIFF, decltype(&TIFFClose)> handle_;
};

}  // namespace velk::imaging
