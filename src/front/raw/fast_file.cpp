/*
 * Buffers reads and writes over a TStream, with a separate buffer for each. The stream stands at
 * the end of the read buffer, so the logical position is the stream's less the bytes not yet read.
 * Reading and seeking first write out what waits, and writing out empties the read buffer, so that
 * it does not keep bytes that the write has replaced.
 */
#include "front/raw/fast_file.h"

#include "core/streams/wide_file_stream.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// Files are made only under the library's lock.
constinit FileNumbers fileNumbers;

std::unique_ptr<TStream> OpenStream(WideView fileName) {
    if (WideFileExists(fileName)) return std::make_unique<TWideFileStream>(fileName, FileMode::ReadShared);
    return std::make_unique<TMemoryStream>();
}

}  // namespace

TFastFile::TFastFile(WideView fileName) : TFastFile(fileName, OpenStream(fileName)) {}

TFastFile::TFastFile(WideView fileName, std::unique_ptr<TStream> stream)
    : fileName_(fileName), stream_(std::move(stream)), fileNo_(fileNumbers.Take()) {}

TFastFile::~TFastFile() {
    // A stream may throw while writing, and a destructor must not let that out.
    Attempt([&] { return Flush(); });
}

int64_t TFastFile::Seek(int64_t offset, SeekOrigin origin) {
    // Even for a seek within the read buffer: waiting bytes belong where they were written, not at the new position.
    Flush();
    if (origin == SeekOrigin::Current) offset += GetPosition();
    if (origin == SeekOrigin::End) offset += GetSize();
    const int64_t target = std::max<int64_t>(offset, 0);

    const int64_t bufferEnd = stream_->GetPosition();
    const int64_t bufferStart = bufferEnd - static_cast<int64_t>(readCount_);
    // With 4096 bytes read from the start, the buffer covers 0 to 4095: a seek to 100 only sets
    // readPos_, while one to 4096 moves the stream.
    if (target >= bufferStart && target < bufferEnd) {
        readPos_ = target - bufferStart;
    } else {
        SetStreamPosition(target);
    }
    // This also clears an error that the flush above has set.
    lastError_ = 0;
    return target;
}

void TFastFile::SetStreamPosition(int64_t position) {
    Flush();
    stream_->SetPosition(position);
    readCount_ = readPos_ = 0;
}

size_t TFastFile::Read(ByteSpan buffer) {
    Flush();
    size_t done = 0;
    // Goes on over several blocks until the buffer is full or the stream gives nothing more. In
    // the latter case lastError_ is -1 even if some bytes were read.
    while (done < buffer.size() && (readPos_ < readCount_ || FillBuffer())) {
        const size_t count = CopyBytes(ByteView(readBuf_).first(readCount_).subspan(readPos_), buffer.subspan(done));
        readPos_ += count;
        done += count;
    }
    return done;
}

std::optional<uint8_t> TFastFile::ReadByte() {
    Flush();
    if (readPos_ == readCount_ && !FillBuffer()) return std::nullopt;
    return readBuf_[readPos_++];
}

size_t TFastFile::Write(ByteView bytes) {
    bool complete = true;
    for (ByteView rest = bytes; !rest.empty();) {
        const size_t count = CopyBytes(rest, ByteSpan(writeBuf_).subspan(writeCount_));
        rest = rest.subspan(count);
        writeCount_ += count;
        // A full block goes out at once, and Flush empties the buffer even when it fails, so the
        // next round always has room and the loop ends.
        if (writeCount_ == writeBuf_.size() && !Flush()) complete = false;
    }
    return complete ? bytes.size() : 0;
}

bool TFastFile::Flush() {
    // The count is reset before the write, so bytes that fail to be written are dropped and not
    // tried again by a later flush.
    const ByteView waiting = ByteView(writeBuf_).first(std::exchange(writeCount_, 0));
    return waiting.empty() || WriteBuffer(waiting) == waiting.size();
}

bool TFastFile::FillBuffer() {
    readCount_ = stream_->Read(readBuf_);
    readPos_ = 0;
    lastError_ = readCount_ == 0 ? -1 : 0;
    return readCount_ != 0;
}

size_t TFastFile::WriteBuffer(ByteView bytes) {
    // After 4096 bytes are read and 100 of them used, the stream stands at 4096 but the write
    // belongs at 100. GetPosition needs the read counts, so they are cleared afterwards.
    stream_->SetPosition(GetPosition());
    readCount_ = readPos_ = 0;
    const size_t written = stream_->Write(bytes);
    if (written < bytes.size()) lastError_ = -1;
    return written;
}

}  // namespace velk
