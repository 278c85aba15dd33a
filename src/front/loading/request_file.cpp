#include "front/loading/request_file.h"

namespace velk {
namespace {

// Small pictures are many, and each system call shows beside their decoding.
constexpr int64_t kReadWholeUpTo = 64 << 10;

}  // namespace

RequestFile::RequestFile(WideView fileName) : extCode_(GetExtCode(fileName)) {
    Attempt([&] {
        TWideFileStream& file = file_.emplace(fileName, FileMode::ReadShared);
        if (file.GetSize() <= kReadWholeUpTo) {
            whole_ = file.ReadToEnd();
            memory_.emplace(whole_);
        }
    });
    if (TStream* stream = Stream()) content_ = IdentifyStream(*stream);
}

TStream* RequestFile::Stream() {
    TStream* stream = memory_ ? static_cast<TStream*>(&*memory_) : file_ ? &*file_ : nullptr;
    if (stream != nullptr) stream->SetPosition(0);
    return stream;
}

}  // namespace velk
