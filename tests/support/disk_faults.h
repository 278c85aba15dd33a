#pragma once

#include <functional>

#include "support/files.h"

namespace velk {

// Runs `rewrite`, which replaces the named file of the folder and tells whether it did, against a disk that is full at
// every byte offset in turn, a rename that fails, a read-only folder, and a process that is killed half-way. Each time
// it must fail, leave the old content to the byte and, unless killed, leave no work file. The file ends as it began.
void ExpectFileSurvivesFaults(const ScratchFolder& folder, std::string_view name, const std::function<bool()>& rewrite);

}  // namespace velk
