#include "front/loading/system_decoder.h"

#include "core/streams/wide_file_stream.h"
#include "platform/imaging/imaging_module.h"

namespace velk {
namespace {

template <class Work>
auto WithDecoder(WideView fileName, Work work) {
    using Result = std::invoke_result_t<Work, const ImagingModule&, TStream&>;
    return Attempt([&] {
        TWideFileStream file(fileName, FileMode::ReadShared);
        const std::shared_ptr<const ImagingModule> decoder = AcquireImagingModule();
        return decoder ? work(*decoder, file) : Result();
    });
}

}  // namespace

int GdipGetFrameCount(WideView fileName) {
    return WithDecoder(fileName, [](const ImagingModule& decoder, TStream& file) { return decoder.CountFrames(file); });
}

bool GdipLoadFrameToBitmap(WideView fileName, TBitmap& bitmap, int& frameCount, int frameIndex) {
    return WithDecoder(fileName, [&](const ImagingModule& decoder, TStream& file) {
        const int count = decoder.CountFrames(file);
        if (count == 0) return false;
        frameCount = count;
        return decoder.LoadFrame(file, frameIndex >= 0 && frameIndex < count ? frameIndex : 0, bitmap);
    });
}

bool GdipLoadToBitmap(WideView fileName, TBitmap& bitmap) {
    return WithDecoder(fileName,
                       [&](const ImagingModule& decoder, TStream& file) { return decoder.LoadFrame(file, 0, bitmap); });
}

}  // namespace velk
