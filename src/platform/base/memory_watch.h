#pragma once

#include <new>

namespace velk {

// Most failures are quietly worked around: another decoder is tried, a damaged block is left out. For a lack of memory
// that would turn a sound file into a wrong result, so whoever swallows a failure tells the thread's innermost watch,
// and whoever delivers a result asks it.
class MemoryWatch {
public:
    MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;
    ~MemoryWatch();

    // Right after a failure of any kind, of a C library too: finds out whether it was for lack of memory.
    static void NoteFailure() noexcept;
    // False without a watch.
    static bool RanShort() noexcept;

private:
    MemoryWatch* outer_;
    bool ranShort_ = false;
};

inline void RequireNoShortage() {
    if (MemoryWatch::RanShort()) throw std::bad_alloc();
}

// Passes on a result that no lack of memory has had a part in.
template <class Result>
Result Unimpaired(Result result) {
    RequireNoShortage();
    return result;
}

}  // namespace velk
