#include "platform/graphics/data_for_size.h"

#include "platform/base/errors.h"

namespace velk {
namespace {

// Skips in run-length data and files cut short leave pixels that no byte stands for, but not without end.
constexpr uint64_t kPixelsForFree = 1 << 24;
constexpr uint64_t kMostPixelsPerByte = 1024;

}  // namespace

void RequireDataForSize(TSize size, uint64_t dataBytes) {
    Require(uint64_t{1} * size.Width * size.Height <= kPixelsForFree + dataBytes * kMostPixelsPerByte,
            "bitmap larger than its data");
}

}  // namespace velk
