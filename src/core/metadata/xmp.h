#pragma once

#include <optional>

#include "platform/base/bytes.h"

// The APP1 segment that carries an XMP packet.
namespace velk {

class TImageParams;

// None when the payload is something else.
std::optional<ByteView> FindXmpPacket(ByteView payload);
bool ReadXmpBlock(ByteView payload, TImageParams& params);
Bytes BuildXmpBlock(const TImageParams& params);

}  // namespace velk
