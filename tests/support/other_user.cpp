#include "support/other_user.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velk {
namespace {

constexpr int kStillSomebodyElse = 2;

}  // namespace

bool AsNobody(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // Groups first: once the user has changed, nothing else may be given up.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(kStillSomebodyElse);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kStillSomebodyElse) {
        ADD_FAILURE() << "the child could not become somebody else, or did not end by itself: status " << status;
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

}  // namespace velk
