/*
 * Answers the library's two calls, one for a camera file's facts and one for its preview or
 * pixels. Both wrap the caller's stdio table in a stream, choose a reader for the file and run
 * their own work on it inside one helper, which turns bad data into a failure code. Nothing is
 * kept between calls, so the second opens the file anew and checks its size again.
 */
#include "modules/raw/foveon_file.h"
#include "modules/raw/libraw_file.h"
#include "modules/raw/stdio_stream.h"

namespace velk {
namespace {

constexpr int32_t kSuccess = 0;
constexpr int32_t kFailure = 1;

// A refusal throws nothing, since every ordinary TIFF file gets one.
std::unique_ptr<CameraFile> OpenCameraFile(TStream& file, bool halfSize) {
    // Null means another kind of file and passes it on to LibRaw; a file with the right signature
    // but a bad directory throws instead.
    std::unique_ptr<CameraFile> foveon = OpenFoveonFile(file, halfSize);
    return foveon ? std::move(foveon) : OpenLibRawFile(file, halfSize);
}

// The count that copy returns is where the terminator goes: 5 bytes put it at index 5, and 100 are
// cut to 63.
void StoreText(std::string_view text, char* target) { target[text.copy(target, kRawTextSize - 1)] = '\0'; }

CameraFacts Describe(const CameraFile& camera, TRawInfo& info, char* maker, char* model) {
    CameraFacts facts = camera.Facts();
    info = facts.Shot;
    StoreText(facts.Maker, maker);
    StoreText(facts.Model, model);
    return facts;
}

// What a hook throws is the library's own, and passes.
int32_t WithCameraFile(const TRawStdioTable& stdio, bool halfSize, std::invocable<CameraFile&> auto work) {
    try {
        // Declared before the camera, which keeps a reference to it and so must be destroyed
        // first.
        StdioStream file(stdio, stdio.Input);
        const std::unique_ptr<CameraFile> camera = OpenCameraFile(file, halfSize);
        if (!camera) {
            MemoryWatch::NoteFailure();
            return kFailure;
        }
        work(*camera);
        return kSuccess;
    } catch (const EBadData&) {
        return kFailure;
    }
}

}  // namespace

int32_t RawInfo(TRawStdioTable* stdio, RawContext* /*context*/, TRawInfo* info, const char* /*name*/, int32_t half,
                int32_t* width, int32_t* height, int32_t* sensorWidth, int32_t* sensorHeight, char* maker, char* model,
                char* /*remark*/, uint8_t* /*status*/) {
    return WithCameraFile(*stdio, half != 0, [&](const CameraFile& camera) {
        const CameraFacts facts = Describe(camera, *info, maker, model);
        *width = facts.OutputSize.Width;
        *height = facts.OutputSize.Height;
        *sensorWidth = facts.SensorSize.Width;
        *sensorHeight = facts.SensorSize.Height;
    });
}

int32_t FromRawToPSD(TRawStdioTable* stdio, RawContext* /*context*/, TRawInfo* info, TRawHookTable* hooks,
                     const char* /*name*/, char* /*outputName*/, TRawParams* params, uint8_t* const* rows,
                     int32_t* width, int32_t* height, char* maker, char* model, char* /*remark*/, uint8_t* /*status*/) {
    // Set before the file is opened, so a failure or a decode leaves None here.
    params->PreviewKind = RawPreviewKind::None;
    return WithCameraFile(*stdio, params->HalfSize, [&](CameraFile& camera) {
        if (params->PreviewFlag) {
            StdioStream output(*stdio, stdio->Output);
            params->PreviewKind = camera.WritePreview(output);
            return;
        }
        const TSize size = Describe(camera, *info, maker, model).OutputSize;
        // Width and height are input here: the caller's rows were made for them, and a larger
        // picture would run past their ends.
        Require(size == TSize{*width, *height}, "the file has changed since its size was asked");
        camera.Decode({*hooks, *params, {rows, static_cast<size_t>(size.Height)}, size.Width});
    });
}

}  // namespace velk
