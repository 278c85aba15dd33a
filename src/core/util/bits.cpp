/*
 * Copies a run of bits between packed rows, by whole bytes when both offsets are multiples of 8.
 */
#include "core/util/bits.h"

namespace velk {

void CopyBits(ByteSpan target, ByteView source, int64_t targetOffset, int64_t sourceOffset, int64_t count) {
    if (targetOffset < 0 || sourceOffset < 0) return;
    count = std::min({count, std::ssize(target) * 8 - targetOffset, std::ssize(source) * 8 - sourceOffset});
    int64_t done = 0;
    if (count >= 8 && targetOffset % 8 == 0 && sourceOffset % 8 == 0)
        done = 8 * CopyBytes(source.subspan(sourceOffset / 8, count / 8), target.subspan(targetOffset / 8));
    // Of 19 aligned bits, 16 are already copied and 3 remain; a negative count copies nothing.
    for (; done < count; ++done) SetBit(target, targetOffset + done, GetBit(source, sourceOffset + done));
}

}  // namespace velk
