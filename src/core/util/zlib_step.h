#pragma once

#include <zlib.h>

#include "platform/base/bytes.h"

namespace velk {

// One call of inflate or deflate over as much of the views as zlib can count. It answers with zlib's result code, and
// the views shrink by what was read and written.
int AdvanceZlib(z_stream& stream, int (*step)(z_streamp, int), int flush, ByteView& input, ByteSpan& output);

}  // namespace velk
