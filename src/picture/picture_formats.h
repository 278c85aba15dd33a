#pragma once

#include "picture/file_format_list.h"

namespace velk {

// The library's own picture classes, registered with the picture loader while the library is loaded.
TFileFormatList& FileFormatList();

}  // namespace velk
