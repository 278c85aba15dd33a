/*
 * Maps a stage's progress to a percentage of the whole decode and calls the hook only when that
 * has risen, until the hook throws.
 */
#include "modules/raw/decode_progress.h"

#include <algorithm>

namespace velk {

bool DecodeProgress::Report(const DecodeStage& stage, uint64_t done, uint64_t total) noexcept {
    constexpr int kWhole = 100;
    // Half of a stage from 20 to 80 adds 30, giving 50 percent; a total of zero adds nothing.
    const uint64_t share = (stage.To - stage.From) * std::min(done, total) / std::max<uint64_t>(total, 1);
    const int percent = stage.From + static_cast<int>(share);
    if (!cancel_ && percent > percent_ && hooks_.Progress) {
        percent_ = percent;
        try {
            const OpenMpThreads asTheHostHadIt(hostThreads_);
            hooks_.Progress(&hooks_, stage.Number, kWhole, percent, hooks_.User, stage.Text);
        } catch (...) {
            cancel_ = std::current_exception();
        }
    }
    return !cancel_;
}

}  // namespace velk
