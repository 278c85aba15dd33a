#pragma once

#include <atomic>
#include <functional>

#include "platform/base/numbers.h"
#include "platform/streams/stream.h"

namespace velk {

// Setting `cancel` asks for the work to stop.
using TImageProgressEvent = std::function<void(void* sender, int percent, bool& cancel)>;

// Atomic, because it is how one thread stops the work of another.
using TAbortFlag = std::atomic<bool>;

enum class ReportRows : uint8_t { Before, After };

// How a reader or writer tells of its progress and its failure, and learns that it has been cancelled.
struct TProgressRecord {
    explicit TProgressRecord(TAbortFlag& abortFlag) : AbortFlag(&abortFlag) {}

    TImageProgressEvent Callback;
    void* Sender = nullptr;
    // The codec's own counters, and 100 over the number of units that each counts.
    int64_t Done = 0, Total = 0;
    double Scale = 0, Scale2 = 0;
    TAbortFlag* AbortFlag;

    void Start(int64_t units) {
        Done = 0;
        Scale = units > 0 ? 100.0 / static_cast<double>(units) : 0;
        lastPercent_ = -1;
    }

    // So many units are done. The percentage is reported when it has changed. False once the work is to stop.
    bool Continue(int64_t done) {
        Done = done;
        const int percent = Trunc(static_cast<double>(done) * Scale);
        return percent == lastPercent_ ? !Aborted() : Report(percent);
    }
    bool Advance(int64_t units = 1) { return Continue(Done + units); }

    // Has `work` do each row in turn, until the last or a cancel.
    void ForEachRow(int count, ReportRows when, std::invocable<int> auto work) {
        Start(count);
        for (int row = 0; row < count && (when == ReportRows::After ? !Aborted() : Continue(row)); ++row) {
            work(row);
            if (when == ReportRows::After) Continue(row + 1);
        }
    }

    bool Report(int percent) {
        lastPercent_ = percent;
        bool cancel = Aborted();
        if (Callback) Callback(Sender, percent, cancel);
        if (cancel) Abort();
        return !Aborted();
    }

    bool Aborted() const { return *AbortFlag; }
    void Abort() const {
        MemoryWatch::NoteFailure();
        *AbortFlag = true;
    }

private:
    int lastPercent_ = -1;
};

// For work that nobody watches: it has an abort flag of its own.
class SilentProgress : public TProgressRecord {
public:
    SilentProgress() : TProgressRecord(aborted_) {}

private:
    TAbortFlag aborted_ = false;
};

// The one place where a short read or a refused value becomes the abort flag.
void AbortOnBadData(const TProgressRecord& progress, std::invocable auto read) {
    try {
        read();
    } catch (const EBadData&) {
        progress.Abort();
    }
}

// The same for a writer, which a full disk stops as well as a picture that its format cannot hold.
void AbortOnFailedWrite(const TProgressRecord& progress, std::invocable auto write) {
    try {
        AbortOnBadData(progress, write);
    } catch (const EInOutError&) {
        progress.Abort();
    }
}

inline void StreamWriteOrAbort(TStream& stream, const TProgressRecord& progress, ByteView bytes) {
    AbortOnFailedWrite(progress, [&] { stream.WriteBuffer(bytes); });
}

}  // namespace velk
