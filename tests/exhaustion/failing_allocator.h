#pragma once

#include <cstdint>

namespace velk {

// While one of these lives, the thread's allocation of that number, counted from 0, fails.
class FailingAllocation {
public:
    explicit FailingAllocation(int64_t number);
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation();

    static bool WasReached();
};

}  // namespace velk
