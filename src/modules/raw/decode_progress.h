#pragma once

#include <exception>

#include "modules/raw/openmp_threads.h"
#include "modules/raw/raw_contract.h"

namespace velk {

// One stage of a decode and its share of the whole, in percent.
struct DecodeStage {
    int Number;
    const char* Text;
    int From, To;
};

// Reports a decode through the progress hook. The hook cancels by throwing, which LibRaw would swallow or not survive,
// so the exception is held until LibRaw has returned.
class DecodeProgress {
public:
    explicit DecodeProgress(TRawHookTable& hooks) : hooks_(hooks) {}

    // False once the decode is cancelled.
    bool Report(const DecodeStage& stage, uint64_t done, uint64_t total) noexcept;
    void RethrowCancel() const {
        if (cancel_) std::rethrow_exception(cancel_);
    }

private:
    TRawHookTable& hooks_;
    int hostThreads_ = OpenMpThreads::Current();
    int percent_ = -1;
    std::exception_ptr cancel_;
};

}  // namespace velk
