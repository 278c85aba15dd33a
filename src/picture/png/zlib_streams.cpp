/*
 * Wraps zlib's inflating and deflating in objects and adds functions that handle a whole buffer at
 * once. PngInflater hands result codes to its caller, while PngDeflater turns errors into
 * exceptions through ThrowZlibError. The buffer functions work in steps through a small array on
 * the stack and append what each step wrote.
 */
#include "picture/png/zlib_streams.h"

#include <array>

#include "picture/png/png_errors.h"

namespace velk {
namespace {

constexpr size_t kStepSize = 4096;

}  // namespace

void ThrowZlibError(int result) {
    constexpr const char* kTexts[] = {
        "incompatible version (-6)",
        "buffer error (-5)",
        "insufficient memory (-4)",
        "data error (-3)",
        "stream error (-2)",
        "file error (-1)",
        "(0)",
        "stream end (1)",
        "need dictionary (2)",
    };
    // The texts stand in the order of zlib's codes, from -6 to 2, so a data error, -3, finds index
    // 3. Codes beyond either end take the nearest text.
    const int index = std::clamp(result, Z_VERSION_ERROR, Z_NEED_DICT) - Z_VERSION_ERROR;
    ThrowPngError<EPNGZLIBError>(std::string(EPNGZLIBError::kMessage) + kTexts[index]);
}

PngInflater::PngInflater() {
    if (const int result = inflateInit(&stream_); result != Z_OK) ThrowZlibError(result);
}

int PngInflater::Inflate(ByteView& input, ByteSpan& output) {
    return AdvanceZlib(stream_, inflate, Z_NO_FLUSH, input, output);
}

PngDeflater::PngDeflater(uint8_t level) {
    const int result = deflateInit(&stream_, std::min<int>(level, Z_BEST_COMPRESSION));
    if (result != Z_OK) ThrowZlibError(result);
}

bool PngDeflater::Deflate(ByteView& input, ByteSpan& output, int flush) {
    const int result = AdvanceZlib(stream_, deflate, flush, input, output);
    if (result != Z_OK && result != Z_STREAM_END) ThrowZlibError(result);
    return result == Z_STREAM_END;
}

std::optional<Bytes> InflateBuffer(ByteView input, size_t& allowance) {
    PngInflater inflater;
    Bytes output;
    std::array<uint8_t, kStepSize> step;
    for (int result = Z_OK; result != Z_STREAM_END;) {
        // With an allowance of 5000 the first step has room for 4096 bytes and the second for 904.
        // Once nothing is left the room is empty, and a stream with more to give cannot go on.
        ByteSpan room = ByteSpan(step).first(std::min(step.size(), allowance));
        result = inflater.Inflate(input, room);
        const size_t count = room.data() - step.data();
        // Taken off before the result is looked at, so that a damaged stream also pays for what it
        // produced.
        allowance -= count;
        if (result != Z_OK && result != Z_STREAM_END) return std::nullopt;
        output.insert(output.end(), step.begin(), step.begin() + count);
    }
    return output;
}

Bytes DeflateBuffer(ByteView input, uint8_t level) {
    PngDeflater deflater(level);
    Bytes output;
    std::array<uint8_t, kStepSize> step;
    // All the input is there from the start, so Z_FINISH is passed each time, with fresh room,
    // until zlib reports the end.
    for (bool ended = false; !ended;) {
        ByteSpan room = step;
        ended = deflater.Deflate(input, room, Z_FINISH);
        output.insert(output.end(), step.data(), room.data());
    }
    return output;
}

}  // namespace velk
