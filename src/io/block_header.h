#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/streams/stream.h"

namespace velk {

// Stands before a picture in a stream that holds several, and says how long it is.
struct StreamBlockHeader {
    static constexpr size_t kSize = 12;

    std::string Tag;
    uint32_t Length;
    // The stream's position after the header.
    int64_t DataStart;

    int64_t DataEnd() const { return DataStart + Length; }
};

// Whatever the next twelve bytes say; none when there are fewer. The position stays.
std::optional<StreamBlockHeader> PeekBlockHeader(TStream& stream);

// Leaves room for a header, has the data written, and then fills the header in, unless `writeData` says not to.
void WriteBlock(TStream& stream, std::string_view tag, const std::function<bool()>& writeData);

}  // namespace velk
