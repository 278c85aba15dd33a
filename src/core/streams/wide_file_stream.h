#pragma once

#include "platform/base/text.h"
#include "platform/streams/handle_stream.h"

namespace velk {

// The low two bits choose the access. Bits 4 to 7 say what others may do meanwhile, which this platform cannot limit.
enum class FileMode : uint16_t {
    Read = 0x20,
    ReadShared = 0x40,
    Write = 0x01,
    ReadWrite = 0x02,
    Create = 0xFFFF,
};

File WideFileCreate(WideView fileName);
File WideFileOpen(WideView fileName, FileMode mode);

class TWideFileStream : public THandleStream {
public:
    // Throws ERangeError when the file cannot be opened or created.
    explicit TWideFileStream(WideView fileName, FileMode mode = FileMode::Read);
};

class TImageFileStream : public TWideFileStream {
public:
    using TWideFileStream::TWideFileStream;
};

// Empty, which names no file, when the path holds a NUL or a lone surrogate.
std::string WideToAnsiPath(WideView path);

bool WideFileExists(WideView name);
// Folders count too.
bool FileExistsAny(WideView name);

// The folder with its final separator.
WideString WideExtractFilePath(WideView path);

// Item 0 is the host's program. Empty when there is no such item.
WideString WideParamStr(int index);

}  // namespace velk
