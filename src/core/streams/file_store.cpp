/*
 * Spills data to a temporary file and lends ranges of it as copies in memory. OpenTempFile makes
 * and sizes the file, MapWindow reads a range into a buffer kept in a list, and UnmapWindow finds
 * that buffer by its address and writes it back if it was mapped for writing. Overlapping windows
 * do not see each other's changes, and the last one written back wins. Release drops windows
 * unwritten, so changes that matter need UnmapAll first.
 */
#include "core/streams/file_store.h"

#include <random>

#include "core/util/strings.h"

namespace velk {
namespace {

constexpr uint64_t kSpareDiskSpace = 128'000'000;
constexpr size_t kCopyBufferSize = 1 << 20;

}  // namespace

std::string MakeTempFileName(std::string_view prefix, const std::string& folder) {
    std::minstd_rand numbers(std::random_device{}());
    std::string name;
    do {
        name = folder + std::string(prefix) + "-" + IntToHexWrap(numbers(), 8) + ".tmp";
    } while (KindOfPath(name) != PathKind::Missing);
    return name;
}

TTemporaryFileStream::TTemporaryFileStream(const std::string& fileName)
    : THandleStream(File::CreateNew(fileName, File::kPrivatePermissions)) {
    if (!Handle()) throw EInOutError("Unable to create " + fileName);
    DeleteFile(fileName);
}

bool TFileStore::OpenTempFile(std::string_view prefix, uint64_t size) {
    Release();
    const bool opened = Attempt([&] {
        const std::string folder = TemporaryFolder();
        // The room that counts is on the file system that will hold the file.
        const uint64_t space = FreeDiskSpace(folder);
        // The first test keeps the unsigned subtraction from wrapping: with 100,000,000 bytes free
        // the difference would be huge, and nearly any size would pass.
        if (space < kSpareDiskSpace || space - kSpareDiskSpace < size) return false;
        tempStream_.emplace(MakeTempFileName(prefix, folder)).SetSize(static_cast<int64_t>(size));
        return true;
    });
    // SetSize can fail after the stream is already in place, and IsOpen would then report a file
    // of the wrong size.
    if (!opened) Release();
    return opened;
}

void TFileStore::Release() {
    mappedWindows_.clear();
    tempStream_.reset();
}

ByteSpan TFileStore::MapWindow(TAccessFlags access, size_t length, int64_t offset) {
    Bytes buffer(length);
    if (IsOpen() && (access & afRead) != 0 && tempStream_->Handle().ReadAt(offset, buffer) != length)
        throw EInOutError("Cannot read the temporary file");
    // A list never moves its items, so spans lent earlier stay valid while other windows come and
    // go.
    mappedWindows_.push_back({.Offset = offset, .Buffer = std::move(buffer), .Access = access});
    return mappedWindows_.back().Buffer;
}

void TFileStore::UnmapWindow(ByteView buffer) {
    const auto window = std::ranges::find(mappedWindows_, buffer.data(), [](Window& w) { return w.Buffer.data(); });
    if (window == mappedWindows_.end()) return;
    // Leaves the list before the write, so that a write that throws cannot leave UnmapAll the same
    // window again.
    const Window returned = std::move(*window);
    mappedWindows_.erase(window);
    if (!IsOpen() || (returned.Access & afWrite) == 0) return;
    tempStream_->SetPosition(returned.Offset);
    tempStream_->WriteBuffer(returned.Buffer);
}

void TFileStore::UnmapAll() {
    while (!mappedWindows_.empty()) UnmapWindow(mappedWindows_.back().Buffer);
}

void TFileStore::CopyTo(TFileStore& target, uint64_t count, int64_t position) {
    if (!IsOpen() || !target.IsOpen()) return;
    // Writes pending changes back first, because the pieces below are read from the file and not
    // from open windows.
    UnmapAll();
    target.UnmapAll();
    target.tempStream_->SetPosition(position);
    for (uint64_t done = 0; done < count; done += kCopyBufferSize) {
        // The position applies to both files. A count of 2,500,000 goes as two pieces of 1,048,576
        // bytes and one of 402,848.
        const ByteView piece = MapWindow(afRead, std::min<uint64_t>(count - done, kCopyBufferSize), position + done);
        target.tempStream_->WriteBuffer(piece);
        UnmapWindow(piece);
    }
}

}  // namespace velk
