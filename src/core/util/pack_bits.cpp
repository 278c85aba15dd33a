/*
 * Decodes control bytes, each of which starts a literal copy, a repeated byte or nothing. A last
 * lone byte stays unread, since a run needs data after its control.
 */
#include "core/util/pack_bits.h"

#include <algorithm>

namespace velk {

size_t UnpackBits(ByteReader& in, ByteSpan target) {
    constexpr int8_t kNoOperation = INT8_MIN;
    size_t filled = 0;
    while (filled < target.size() && in.Left() > 1) {
        const auto control = static_cast<int8_t>(in.U8());
        if (control >= 0) {
            filled += CopyBytes(in.TakeAtMost(control + 1), target.subspan(filled));
        } else if (control != kNoOperation) {
            // 0xFE reads as -2 and repeats the next byte three times.
            const size_t count = std::min<size_t>(1 - control, target.size() - filled);
            std::ranges::fill(target.subspan(filled, count), in.U8());
            filled += count;
        }
    }
    return filled;
}

}  // namespace velk
