#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/base/text.h"
#include "platform/streams/stream.h"

namespace velk {

// Hands out the numbers of the decoder's files.
struct FileNumbers {
    static constexpr int32_t kFirst = 10;

    int32_t Take() { return std::exchange(NextFileNo, NextFileNo == INT32_MAX ? kFirst : NextFileNo + 1); }

    int32_t NextFileNo = kFirst;
};

// The buffered file behind a FILE of the camera-raw decoder.
class TFastFile {
public:
    // A file that exists is opened for reading only, and failing that throws. Any other name lives in memory.
    explicit TFastFile(WideView fileName);
    TFastFile(WideView fileName, std::unique_ptr<TStream> stream);
    TFastFile(const TFastFile&) = delete;
    TFastFile& operator=(const TFastFile&) = delete;
    ~TFastFile();

    const WideString& FileName() const { return fileName_; }
    int32_t FileNo() const { return fileNo_; }
    // -1 after a read that found nothing or a write that came back short, else 0.
    int32_t LastError() const { return lastError_; }
    TStream& Stream() { return *stream_; }

    // Neither counts bytes that still wait to be written.
    int64_t GetSize() { return stream_->GetSize(); }
    int64_t GetPosition() { return stream_->GetPosition() - static_cast<int64_t>(readCount_ - readPos_); }

    int64_t Seek(int64_t offset, SeekOrigin origin);
    void SetStreamPosition(int64_t position);

    size_t Read(ByteSpan buffer);
    std::optional<uint8_t> ReadByte();

    // The whole count, or 0 when a block that filled up could not be written.
    size_t Write(ByteView bytes);
    // False when waiting bytes were lost.
    bool Flush();

private:
    static constexpr size_t kReadBufSize = 4096;
    static constexpr size_t kWriteBufSize = 1024;

    bool FillBuffer();
    size_t WriteBuffer(ByteView bytes);

    WideString fileName_;
    std::unique_ptr<TStream> stream_;
    int32_t fileNo_;
    int32_t lastError_ = 0;

    std::array<uint8_t, kReadBufSize> readBuf_;
    size_t readCount_ = 0;
    size_t readPos_ = 0;

    std::array<uint8_t, kWriteBufSize> writeBuf_;
    size_t writeCount_ = 0;
};

}  // namespace velk
