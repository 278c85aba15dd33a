#pragma once

#include <optional>

#include "platform/base/bytes.h"

namespace velk {

inline constexpr std::string_view kResourceSignature = "8BIM";
inline constexpr uint16_t kResolutionResource = 0x03ED;
inline constexpr uint16_t kIptcResource = 0x0404;

// Where the data of an image resource lies in a block of them, cut to what the block holds.
struct PhotoshopResource {
    size_t Offset, Size;
};

// The first resource with that id, wherever its signature stands; none when its header is cut short.
std::optional<PhotoshopResource> FindPhotoshopResource(ByteView block, uint16_t id);

}  // namespace velk
