#pragma once

#include <exception>

namespace velk::metafile {

// Not an Exception: those cost one record, and this ends the playback.
struct EOutOfBudget : std::exception {};

// A few bytes of a metafile can ask for any amount of work. Whatever a file can repeat or enlarge is therefore paid
// for before it is done, in estimated nanoseconds. No clock is read, so a file gives the same picture on any machine.
// Whatever stays in memory costs at least four units a byte, which bounds that too.
class WorkBudget {
public:
    void Spend(double nanoseconds) {
        left_ -= nanoseconds;
        if (!(left_ >= 0)) throw EOutOfBudget();
    }

private:
    double left_ = 4e9;
};

}  // namespace velk::metafile
