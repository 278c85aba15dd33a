#pragma once

#include <velk/platform.h>

#include "platform/base/text.h"

namespace velk {

WideView ViewOf(VelkWideString text);

// Frees what the host's variable held and stores a new string there. Empty text is null and needs no memory.
void AssignString(VelkWideString& variable, WideView text);
void AssignString(VelkAnsiString& variable, std::string_view text);

}  // namespace velk
