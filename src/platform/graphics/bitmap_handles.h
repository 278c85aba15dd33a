#pragma once

#include <velk/platform.h>

#include <memory>

#include "platform/graphics/dib_section.h"

// The process-wide table of bitmap handles. It shares the pixels with whichever bitmap holds them, so a host that
// deletes a handle at the wrong moment loses the handle and nothing else.
namespace velk {

VelkBitmapHandle CreateHandle(std::shared_ptr<DibSection> section);
// Null for a stale or unknown handle.
std::shared_ptr<DibSection> FindHandle(VelkBitmapHandle handle);
void DeleteHandle(VelkBitmapHandle handle);

}  // namespace velk
