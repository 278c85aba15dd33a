#pragma once

#include <sys/types.h>

#include <functional>

namespace velk {

// A user who owns nothing that a test has not given them.
constexpr uid_t kNobody = 65534;

// Runs `work` in a child process that has become kNobody, since permissions mean nothing to root; only root can ask.
// The child's expectations are lost: `work` only answers.
bool AsNobody(const std::function<bool()>& work);

}  // namespace velk
