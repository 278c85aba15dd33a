#pragma once

#include "platform/streams/stream.h"

// A few bytes of JPEG can name a frame of any size, or one more pass over all of it. Every decoder of the library and
// its modules weighs such data first, so that a refusal costs nothing however many decoders are asked in turn.
namespace velk {

// The most that decoding and showing or turning the data can take, roughly in nanoseconds. Memory is priced in.
uint64_t JpegCost(ByteView data);
// The same from the stream's position on, which is kept.
uint64_t JpegCost(TStream& stream);

// What all the JPEG data in a file of this size may cost.
uint64_t JpegAllowance(uint64_t fileSize);

}  // namespace velk
