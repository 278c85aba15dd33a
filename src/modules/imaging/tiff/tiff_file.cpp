/*
 * Opens a stream through libtiff's client callbacks and limits what libtiff may take from it.
 * Read, Seek and StoredBlock share the stream's position, the read-ahead buffer and one allowance
 * of bytes. Code that moves the stream directly has to drop the buffer first. The allowance is
 * never refilled, so it covers all reading done through one object.
 */
#include "modules/imaging/tiff/tiff_file.h"

#include <cstdio>

namespace velk::imaging {
namespace {

// A sound file is read about once. Strips that all point at the same bytes would be read without end.
constexpr uint64_t kReadForFree = 32 << 20;
// A file of 1 MiB may thus have 32 + 4 = 36 MiB read from it.
constexpr uint64_t kMostReadsPerByte = 4;

// Limits a single allocation, not their sum: 272 MiB for a file of 1 MiB.
constexpr uint64_t kAllocationForFree = 256 << 20;
constexpr uint64_t kMostAllocatedPerByte = 16;

// Counts the message as handled, which keeps it from the process-wide handlers.
int Ignore(TIFF* /*tiff*/, void* /*data*/, const char* /*module*/, const char* /*format*/, va_list /*arguments*/) {
    MemoryWatch::NoteFailure();
    return 1;
}

SeekOrigin OriginOf(int whence) {
    if (whence == SEEK_SET) return SeekOrigin::Beginning;
    return whence == SEEK_CUR ? SeekOrigin::Current : SeekOrigin::End;
}

}  // namespace

// The handle is declared last in the class, so it is closed while the members that its callbacks
// use still exist.
TiffFile::TiffFile(TStream& stream)
    : stream_(stream),
      size_(stream.GetSize()),
      readAllowance_(kReadForFree + size_ * kMostReadsPerByte),
      handle_(nullptr, TIFFClose) {
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Ignore, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Ignore, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(),
                                        static_cast<tmsize_t>(kAllocationForFree + size_ * kMostAllocatedPerByte));

    const auto write = [](thandle_t, void*, tmsize_t) -> tmsize_t { return 0; };
    // The stream belongs to the caller, so closing the handle leaves it open.
    const auto close = [](thandle_t) { return 0; };
    const auto size = [](thandle_t file) -> toff_t { return static_cast<TiffFile*>(file)->size_; };
    // Never mapped ("m"): a file that shrank meanwhile would end the host with a bus error.
    handle_.reset(TIFFClientOpenExt("", "rm", this, Read, write, Seek, close, size, nullptr, nullptr, options.get()));
    Require(handle_ != nullptr, "broken TIFF directory");
}

Bytes TiffFile::StoredBlock(uint32_t index) const {
    readAhead_.reset();
    // An offset beyond the end is pulled back to it, which also keeps huge values from turning
    // negative in the cast.
    stream_.SetPosition(static_cast<int64_t>(std::min(TIFFGetStrileOffset(Handle(), index), size_)));
    Bytes block = stream_.ReadAtMost(TIFFGetStrileByteCount(Handle(), index));
    Require(block.size() <= readAllowance_, "TIFF blocks that share their data");
    readAllowance_ -= block.size();
    return block;
}

tmsize_t TiffFile::Read(thandle_t file, void* buffer, tmsize_t count) noexcept {
    TiffFile& self = *static_cast<TiffFile*>(file);
    // Cutting the request down to the allowance keeps the subtraction below from wrapping; libtiff
    // sees a short read instead.
    const ByteSpan target(static_cast<uint8_t*>(buffer), std::min<uint64_t>(count, self.readAllowance_));
    const size_t read = Attempt([&] {
        if (!self.readAhead_) self.readAhead_.emplace(self.stream_);
        return self.readAhead_->ReadInto(target);
    });
    self.readAllowance_ -= read;
    return static_cast<tmsize_t>(read);
}

toff_t TiffFile::Seek(thandle_t file, toff_t offset, int whence) noexcept {
    TiffFile& self = *static_cast<TiffFile*>(file);
    const auto distance = static_cast<int64_t>(offset);
    // Strips that follow each other make libtiff seek to where it already stands, and the buffer
    // survives that. Other seeks drop it, and the next Read starts a new one at the new position.
    if (whence == SEEK_SET && self.readAhead_ && self.readAhead_->Position() == distance) return offset;
    self.readAhead_.reset();
    return Attempt([&] { return self.stream_.Seek(distance, OriginOf(whence)); });
}

}  // namespace velk::imaging
