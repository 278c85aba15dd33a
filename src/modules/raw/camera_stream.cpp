#include "modules/raw/camera_stream.h"

#include <cctype>
#include <charconv>

#include "modules/raw/sensor_jpeg.h"

namespace velk {
namespace {

// What may be read, in bytes; a call counts as a few even when it reads none.
constexpr uint64_t kFreeBytes = 24 << 20;
constexpr uint64_t kPassesOverFile = 8;
constexpr uint64_t kCostOfCall = 4;

// Sound decoders look ahead, so a few reads at the end do not mean that data is missing.
constexpr int kHarmlessReadsAtEnd = 64;
// A run of zeros would be a code that never ends.
constexpr uint8_t kEndlessByte = 0xFF;
constexpr size_t kLongestNumber = 32;

}  // namespace

CameraStream::CameraStream(TStream& file) : file_(file), size_(file.GetSize()) {}

void CameraStream::BeginSensorData(Observer observer, std::function<void()> atFirstSeek) {
    observer_ = std::move(observer);
    atFirstSeek_ = std::move(atFirstSeek);
    fetched_ = 0;
    readsAtEnd_ = 0;
}

bool CameraStream::WasCutShort() const { return readsAtEnd_ > (endless_ ? 1 : kHarmlessReadsAtEnd); }

int CameraStream::read(void* buffer, size_t size, size_t count) {
    Spend(kCostOfCall);
    // The endless decoder reads into a large buffer, and asks for nothing once its strip is used up.
    const ByteSpan target(static_cast<uint8_t*>(buffer), endless_ ? std::max<size_t>(size * count, 1) : size * count);
    if (target.empty() || size == 0) return 0;

    size_t done = 0;
    do {
        const size_t copied = CopyBytes(Ahead(), target.subspan(done));
        if (copied == 0) break;
        position_ += static_cast<int64_t>(copied);
        done += copied;
    } while (done < target.size() && position_ < size_);

    if (endless_ && done == 0) {
        std::ranges::fill(target, kEndlessByte);
        done = target.size();
    }
    return static_cast<int>(done / size);
}

int CameraStream::seek(INT64 offset, int origin) {
    Spend(kCostOfCall);
    if (atFirstSeek_) std::exchange(atFirstSeek_, nullptr)();
    const int64_t base = origin == SEEK_CUR ? position_ : origin == SEEK_END ? size_ : 0;
    position_ = base + std::clamp<int64_t>(offset, -base, size_ - base);
    return 0;
}

int CameraStream::get_char() {
    const ByteView ahead = Ahead();
    if (ahead.empty()) return EOF;
    ++position_;
    return ahead.front();
}

char* CameraStream::gets(char* buffer, int size) {
    if (size < 1) return nullptr;
    int length = 0;
    int character = 0;
    while (length < size - 1 && character != '\n' && (character = get_char()) != EOF) {
        buffer[length++] = static_cast<char>(character);
    }
    buffer[length] = '\0';
    return length == 0 && character == EOF ? nullptr : buffer;
}

// LibRaw asks for "%d" or "%f". Unlike scanf, from_chars does not depend on the host's locale.
int CameraStream::scanf_one(const char* format, void* value) {
    int character = get_char();
    while (std::isspace(character)) character = get_char();
    if (character == EOF) return EOF;

    const int64_t start = --position_;
    std::array<char, kLongestNumber> text{};
    const char* end = text.data() + read(text.data(), 1, text.size());
    const std::from_chars_result parsed = std::string_view(format) == "%d"
                                              ? std::from_chars(text.data(), end, *static_cast<int*>(value))
                                              : std::from_chars(text.data(), end, *static_cast<float*>(value));
    position_ = start + (parsed.ptr - text.data());
    return parsed.ec == std::errc() ? 1 : 0;
}

int CameraStream::jpeg_src(void* decoder) {
    jpeg_ = static_cast<jpeg_decompress_struct*>(decoder);
    TameSensorJpeg(*jpeg_);
    return LibRaw_abstract_datastream::jpeg_src(decoder);
}

inline ByteView CameraStream::Ahead() {
    if (static_cast<uint64_t>(position_ - windowStart_) >= windowSize_) [[unlikely]]
        Fill();
    return ByteView(window_).first(windowSize_).subspan(position_ - windowStart_);
}

void CameraStream::Fill() {
    file_.SetPosition(windowStart_ = position_);
    windowSize_ = file_.Read(window_);
    fetched_ += windowSize_;
    if (windowSize_ == 0 && readsAtEnd_ <= kHarmlessReadsAtEnd) ++readsAtEnd_;
    Spend(kCostOfCall + windowSize_);

    if (!observer_ || endless_) return;
    if (WasCutShort()) Fail(LIBRAW_EXCEPTION_IO_EOF);
    if (!observer_(fetched_)) Fail(LIBRAW_EXCEPTION_CANCELLED_BY_CALLBACK);
}

void CameraStream::Spend(uint64_t bytes) {
    spent_ += bytes;
    if (spent_ > kFreeBytes + kPassesOverFile * size_ && !endless_) Fail(LIBRAW_EXCEPTION_IO_CORRUPT);
}

void CameraStream::Fail(LibRaw_exceptions reason) {
    if (jpeg_) AbandonSensorJpeg(*std::exchange(jpeg_, nullptr));
    throw reason;
}

}  // namespace velk
