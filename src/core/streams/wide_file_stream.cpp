/*
 * Opens and tests files by wide names, which WideToAnsiPath first turns into UTF-8. A name that
 * does not survive the way there and back becomes an empty path, so it cannot reach some other
 * file by accident.
 */
#include "core/streams/wide_file_stream.h"

#include "platform/system/process.h"

namespace velk {

File WideFileCreate(WideView fileName) { return File::Create(WideToAnsiPath(fileName)); }

File WideFileOpen(WideView fileName, FileMode mode) {
    // The mask drops the sharing bits: Read (0x20) and ReadShared (0x40) both become 0, and
    // ReadWrite stays 2.
    return File::Open(WideToAnsiPath(fileName), static_cast<FileAccess>(static_cast<unsigned>(mode) & 3));
}

TWideFileStream::TWideFileStream(WideView fileName, FileMode mode)
    : THandleStream(mode == FileMode::Create ? WideFileCreate(fileName) : WideFileOpen(fileName, mode)) {
    if (!Handle()) throw ERangeError("Cannot create file " + WideToUtf8(fileName));
}

std::string WideToAnsiPath(WideView path) {
    std::string converted = WideToUtf8(path);
    return path.find(u'\0') == WideView::npos && Utf8ToWide(converted) == path ? converted : std::string();
}

bool WideFileExists(WideView name) { return KindOfPath(WideToAnsiPath(name)) == PathKind::Other; }

bool FileExistsAny(WideView name) { return KindOfPath(WideToAnsiPath(name)) != PathKind::Missing; }

WideString WideExtractFilePath(WideView path) {
    constexpr size_t kShortestSplit = 4;
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the folder is empty.
    return WideString(path.size() < kShortestSplit ? path : path.substr(0, path.rfind(u'/') + 1));
}

WideString WideParamStr(int index) {
    constexpr int kMostParameters = 8;
    const std::vector<std::string> arguments = ProcessArguments();
    // Items from 8 on count as absent even when the process was given more.
    if (index < 0 || index >= kMostParameters || index >= std::ssize(arguments)) return {};
    return Utf8ToWide(arguments[index]);
}

}  // namespace velk
