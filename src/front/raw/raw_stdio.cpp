#include "front/raw/raw_stdio.h"

#include <cstdio>

#include "front/raw/fast_file.h"
#include "platform/system/float_environment.h"

namespace velk {
namespace {

constexpr int32_t kFailed = -1;

bool IsValid(const TRawFile* file) { return file && file->Magic == kRawFileMagic; }

// The decoder gets no exception, and gets its floating-point settings back.
int32_t WithFile(TRawFile* file, std::invocable<TFastFile&> auto work) noexcept {
    const DefaultFloatEnvironment environment;
    if (!IsValid(file)) return kFailed;
    return AttemptOr(kFailed, [&] { return static_cast<int32_t>(work(*file->File)); });
}

bool IsAtEnd(TFastFile& file) { return file.GetPosition() == file.GetSize(); }

size_t BytesIn(int32_t size, int32_t count) { return size > 0 && count > 0 ? size_t{1} * size * count : 0; }
size_t ItemsIn(size_t bytes, int32_t size) { return size > 0 ? bytes / size : 0; }

size_t Put(TRawFile& file, ByteView bytes) {
    if (file.Mode == 1 || file.Mode == 2) file.File->Seek(file.Position, SeekOrigin::Beginning);
    const size_t written = file.File->Write(bytes);
    file.Position += written;
    return written;
}

}  // namespace

TRawStdioTable InitStdioTable() {
    return {.FileNo = RawFileNo,
            .FGets = RawFGets,
            .FOpen = RawFOpen,
            .FClose = RawFClose,
            .FTell = RawFTell,
            .FFlush = RawFFlush,
            .FRead = RawFRead,
            .FGetC = RawFGetC,
            .FWrite = RawFWrite,
            .FPutC = RawFPutC,
            .FPuts = RawFPuts,
            .FEof = RawFEof,
            .FSeek = RawFSeek,
            .Zero = RawStdioZero};
}

int32_t RawFileNo(TRawFile* file) {
    return WithFile(file, [](const TFastFile& fast) { return fast.FileNo(); });
}

char* RawFGets(char* buffer, int32_t size, TRawFile* file) {
    static char empty[] = "";
    if (!IsValid(file)) return empty;
    const int32_t length = WithFile(file, [&](TFastFile& fast) {
        if (size < 1 || IsAtEnd(fast)) return kFailed;
        int32_t stored = 0;
        for (; stored < size - 1; ++stored) {
            const uint8_t byte = fast.ReadByte().value_or('\n');
            if (byte == '\n') break;
            buffer[stored] = static_cast<char>(byte);
        }
        buffer[stored] = '\0';
        return stored;
    });
    return length == kFailed ? nullptr : buffer;
}

TRawFile* RawFOpen(const char* name, const char* /*mode*/) {
    const DefaultFloatEnvironment environment;
    return Attempt([&] {
        auto file = std::make_unique<TRawFile>();
        file->File = new TFastFile(Utf8ToWide(name ? name : ""));
        return file.release();
    });
}

int32_t RawFClose(TRawFile* file) {
    const DefaultFloatEnvironment environment;
    if (IsValid(file)) {
        delete file->File;
        delete file;
    }
    return 0;
}

int32_t RawFTell(TRawFile* file) {
    return WithFile(file, [](TFastFile& fast) { return fast.GetPosition(); });
}

int32_t RawFFlush(TRawFile* /*file*/) { return 0; }

int32_t RawFRead(void* buffer, int32_t size, int32_t count, TRawFile* file) {
    const ByteSpan bytes(static_cast<uint8_t*>(buffer), BytesIn(size, count));
    return WithFile(file, [&](TFastFile& fast) { return ItemsIn(fast.Read(bytes), size); });
}

// Called for every byte, and computes nothing, so the floating-point settings are left alone.
int32_t RawFGetC(TRawFile* file) {
    if (!IsValid(file)) return kFailed;
    const std::optional<uint8_t> byte = Attempt([&] { return file->File->ReadByte(); });
    return byte ? *byte : kFailed;
}

int32_t RawFWrite(const void* buffer, int32_t size, int32_t count, TRawFile* file) {
    const ByteView bytes(static_cast<const uint8_t*>(buffer), BytesIn(size, count));
    return WithFile(file, [&](TFastFile&) { return ItemsIn(Put(*file, bytes), size); });
}

int32_t RawFPutC(int32_t character, TRawFile* file) {
    if (!file) return character;
    const auto byte = static_cast<uint8_t>(character);
    return WithFile(file, [&](TFastFile&) { return Put(*file, {&byte, 1}) == 1 ? byte : kFailed; });
}

int32_t RawFPuts(const char* text, TRawFile* file) {
    const ByteView bytes = AsBytes(text);
    return WithFile(file, [&](TFastFile&) { return bytes.empty() || Put(*file, bytes) == bytes.size() ? 1 : kFailed; });
}

int32_t RawFEof(TRawFile* file) {
    return WithFile(file, [](TFastFile& fast) { return IsAtEnd(fast) ? EOF : 0; });
}

int32_t RawFSeek(TRawFile* file, int32_t offset, int32_t origin) {
    return WithFile(file, [&](TFastFile& fast) {
        switch (origin) {
            case SEEK_SET: return fast.Seek(offset, SeekOrigin::Beginning) == offset ? 0 : kFailed;
            case SEEK_CUR: fast.Seek(offset, SeekOrigin::Current); return 0;
            case SEEK_END: fast.Seek(offset, SeekOrigin::End); return 0;
            default: return kFailed;
        }
    });
}

int32_t RawStdioZero() { return 0; }

}  // namespace velk
