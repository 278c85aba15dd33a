#pragma once

#include <optional>

#include "core/streams/wide_file_stream.h"
#include "front/ext_code.h"
#include "io/sniffer.h"
#include "platform/streams/memory_stream.h"

namespace velk {

// A request's file, opened and identified once for every loader that the request tries.
class RequestFile {
public:
    explicit RequestFile(WideView fileName);
    RequestFile(const RequestFile&) = delete;
    RequestFile& operator=(const RequestFile&) = delete;

    TExtCode ExtCode() const { return extCode_; }
    const TContent& Content() const { return content_; }
    // At its start, for a loader that reads a stream; null when the file cannot be opened.
    TStream* Stream();

private:
    TExtCode extCode_;
    std::optional<TWideFileStream> file_;
    // A small file is read whole at once, so that the sniffer and the loaders after it make no system call.
    Bytes whole_;
    std::optional<TMemoryViewStream> memory_;
    TContent content_;
};

}  // namespace velk
