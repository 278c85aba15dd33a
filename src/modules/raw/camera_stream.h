#pragma once

#include <libraw/libraw.h>

#include <array>
#include <functional>

#include "platform/streams/stream.h"

struct jpeg_decompress_struct;

namespace velk {

// The camera file as LibRaw reads it. LibRaw follows a file's offsets and counts for as long as they lead somewhere,
// so this is where its work is bounded: once it has read the file many times over, a LibRaw exception ends the call.
// It also reads a byte at a time and seeks all over, which a window serves without a call through the stdio table.
class CameraStream : public LibRaw_abstract_datastream {
public:
    // Gets the bytes read so far; false cancels.
    using Observer = std::function<bool(uint64_t)>;

    explicit CameraStream(TStream& file);

    // From here on, a reader that keeps asking for data beyond the end is stopped. LibRaw seeks to the sensor data
    // once it has made room for the samples and before its decoder runs, so `atFirstSeek` runs then, once.
    void BeginSensorData(Observer observer, std::function<void()> atFirstSeek = {});
    // For a decoder that reads inside OpenMP sections, where any exception would end the process: from here on the
    // file has no end, and nothing throws.
    void BeginEndlessData() { endless_ = true; }
    bool WasCutShort() const;

    int valid() override { return 1; }
    int read(void* buffer, size_t size, size_t count) override;
    int seek(INT64 offset, int origin) override;
    INT64 tell() override { return position_; }
    INT64 size() override { return size_; }
    int get_char() override;
    char* gets(char* buffer, int size) override;
    int scanf_one(const char* format, void* value) override;
    int eof() override { return !endless_ && position_ >= size_; }
    void* make_jas_stream() override { return nullptr; }
    int jpeg_src(void* decoder) override;

private:
    static constexpr size_t kWindowSize = 4096;

    ByteView Ahead();
    void Fill();
    void Spend(uint64_t bytes);
    [[noreturn]] void Fail(LibRaw_exceptions reason);

    TStream& file_;
    int64_t size_;
    int64_t position_ = 0;
    std::array<uint8_t, kWindowSize> window_;
    int64_t windowStart_ = 0;
    size_t windowSize_ = 0;

    uint64_t spent_ = 0;
    uint64_t fetched_ = 0;
    int readsAtEnd_ = 0;
    bool endless_ = false;
    Observer observer_;
    std::function<void()> atFirstSeek_;
    jpeg_decompress_struct* jpeg_ = nullptr;
};

}  // namespace velk
