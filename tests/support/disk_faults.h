#pragma once

#include <functional>

#include "support/files.h"

namespace velk {

using Rewrite = std::function<bool()>;

// Each runs `rewrite`, which replaces `file`, against one fault and passes its answer on: a disk that is full after so
// many bytes, and a folder that takes no new file (as somebody else where this process is root, and then `file` is
// lent to them for the while).
bool WithRoomFor(size_t room, const Rewrite& rewrite);
bool InReadOnlyFolder(const std::filesystem::path& file, const Rewrite& rewrite);

// Runs `rewrite`, which replaces the named file of the folder and tells whether it did, against a disk that is full at
// every byte offset in turn, a rename that fails, a read-only folder, and a process that is killed half-way. Each time
// it must fail, leave the old content to the byte and the old permissions and, unless killed, leave no work file. The
// file ends as it began.
void ExpectFileSurvivesFaults(const ScratchFolder& folder, std::string_view name, const Rewrite& rewrite);

}  // namespace velk
