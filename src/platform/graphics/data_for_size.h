#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"

namespace velk {

// Throws EBadData for a size that so little data cannot stand for, even run-length coded or cut short.
void RequireDataForSize(TSize size, uint64_t dataBytes);

}  // namespace velk
