/*
 * Lends two views to a single zlib step and then moves them past what it used.
 */
#include "core/util/zlib_step.h"

#include <climits>

namespace velk {

int AdvanceZlib(z_stream& stream, int (*step)(z_streamp, int), int flush, ByteView& input, ByteSpan& output) {
    // A view longer than UINT_MAX is offered in part, and the rest waits for another call.
    const auto lengthOf = [](ByteView bytes) { return static_cast<uInt>(std::min<size_t>(bytes.size(), UINT_MAX)); };
    stream.next_in = const_cast<uint8_t*>(input.data());
    stream.avail_in = lengthOf(input);
    stream.next_out = output.data();
    stream.avail_out = lengthOf(output);
    const int result = step(&stream, flush);
    // With 100 bytes offered and 30 left over, 70 leave the front.
    input = input.subspan(lengthOf(input) - stream.avail_in);
    output = output.subspan(lengthOf(output) - stream.avail_out);
    return result;
}

}  // namespace velk
