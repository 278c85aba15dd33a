/*
 * Runs requests for frames and frame counts on the shared imaging module. The overloads that take
 * a name open the file through OnFile and hand it on as a stream, and the work on a stream goes
 * through WithDecoder, which acquires the module and rewinds the stream first.
 */
#include "front/loading/system_decoder.h"

#include "core/streams/wide_file_stream.h"
#include "platform/imaging/imaging_module.h"

namespace velk {
namespace {

template <class Work>
auto WithDecoder(TStream& file, Work work) {
    using Result = std::invoke_result_t<Work, const ImagingModule&>;
    return Attempt([&] {
        const std::shared_ptr<const ImagingModule> decoder = AcquireImagingModule();
        // The stream may have been read by another loader of the same request, so its position
        // cannot be relied on.
        file.SetPosition(0);
        return decoder ? work(*decoder) : Result();
    });
}

template <class Work>
auto OnFile(WideView fileName, Work work) {
    // This outer Attempt covers the opening of the file, which happens before WithDecoder's own
    // Attempt begins.
    return Attempt([&] {
        TWideFileStream file(fileName, FileMode::ReadShared);
        return work(file);
    });
}

}  // namespace

int GdipGetFrameCount(WideView fileName) {
    return OnFile(fileName, [](TStream& file) {
        return WithDecoder(file, [&](const ImagingModule& decoder) { return decoder.CountFrames(file); });
    });
}

bool GdipLoadFrameToBitmap(TStream& file, TBitmap& bitmap, int& frameCount, int frameIndex) {
    return WithDecoder(file, [&](const ImagingModule& decoder) {
        const int count = decoder.CountFrames(file);
        // A file without frames leaves the caller's frameCount alone. Once frames are found the
        // count is set, even if loading the frame then fails.
        if (count == 0) return false;
        frameCount = count;
        return decoder.LoadFrame(file, frameIndex >= 0 && frameIndex < count ? frameIndex : 0, bitmap);
    });
}

bool GdipLoadFrameToBitmap(WideView fileName, TBitmap& bitmap, int& frameCount, int frameIndex) {
    return OnFile(fileName, [&](TStream& file) { return GdipLoadFrameToBitmap(file, bitmap, frameCount, frameIndex); });
}

bool GdipLoadToBitmap(TStream& file, TBitmap& bitmap) {
    return WithDecoder(file, [&](const ImagingModule& decoder) { return decoder.LoadFrame(file, 0, bitmap); });
}

bool GdipLoadToBitmap(WideView fileName, TBitmap& bitmap) {
    return OnFile(fileName, [&](TStream& file) { return GdipLoadToBitmap(file, bitmap); });
}

}  // namespace velk
