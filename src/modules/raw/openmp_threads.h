#pragma once

namespace velk {

// While this lives, parallel sections that the calling thread enters use so many threads. The setting is the thread's
// own, and it is the host's again afterwards.
class [[nodiscard]] OpenMpThreads {
public:
    explicit OpenMpThreads(int count);
    OpenMpThreads(const OpenMpThreads&) = delete;
    OpenMpThreads& operator=(const OpenMpThreads&) = delete;
    ~OpenMpThreads();

    static int Current();

private:
    int before_ = Current();
};

}  // namespace velk
