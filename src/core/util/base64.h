#pragma once

#include <array>

#include "platform/streams/stream.h"

namespace velk {

// Takes one to three bytes.
std::array<char, 4> Base64EncodeGroup(ByteView bytes);

// Writes the rest of the source as lines that end in CR LF.
void Base64WriteStream(TStream& source, TStream& textFile, size_t lineLength);

}  // namespace velk
