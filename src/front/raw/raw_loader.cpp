#include "front/raw/raw_loader.h"

#include "front/bitmap_turns.h"
#include "front/progress_callbacks.h"
#include "front/raw/raw_object.h"
#include "io/image_io.h"

namespace velk {
namespace {

// From this wanted width on, any preview is taken.
constexpr int kLargeView = 500;
// How much smaller than the sensor a preview is asked for when it has to stand in for a decode.
constexpr int kPreviewMargin = 100;

bool IsOverFourFifths(int64_t width, int64_t whole) { return width * 5 > whole * 4; }

// Gives the preview's full size, or none when it does not load.
std::optional<TSize> DecodePreview(TBitmap& bitmap, TStream& preview, RawPreviewKind kind, TSize wanted) {
    bitmap.Clear();
    TImageIO io;
    io.SetAttachedBitmap(&bitmap);
    io.Params.JpegDCTMethod = TJpegDCTMethod::IntegerFast;
    io.Params.Width = wanted.Width;
    io.Params.Height = wanted.Height;
    io.Params.JpegScale = TScaleCode::Automatic;
    io.Params.SkipExifThumbnail = true;
    io.AutoAdjustDPI = true;
    Attempt([&] { io.LoadFromStream(preview); });
    if (bitmap.IsEmpty()) return std::nullopt;
    bitmap.SetPixelFormat(pf24bit);
    return kind == RawPreviewKind::Jpeg ? TSize{io.Params.OriginalWidth, io.Params.OriginalHeight} : bitmap.GetSize();
}

// Some cameras store the preview of an upright picture turned already, which its shape gives away.
TSize TurnPreview(TBitmap& bitmap, TSize size, const RawFacts& facts) {
    const int angle = facts.Info.RotationAngle;
    if (angle == 180) Rotate180(bitmap);
    if ((angle != 90 && angle != 270) || size.IsLandscape() == facts.OutputSize.IsLandscape()) return size;
    (angle == 90 ? Rotate90CW : Rotate90CCW)(bitmap);
    return size.Turned();
}

// Some cameras keep a preview that lies across the sensor; a square one tells nothing.
TSize LaidLike(TSize size, TSize other) {
    const bool across = int64_t{size.Width - size.Height} * (other.Width - other.Height) < 0;
    return across ? size.Turned() : size;
}

bool DecodeSensor(TBitmap& bitmap, WideView fileName, bool halfSize) {
    TRawObject job(fileName);
    const std::optional<RawFacts> facts = job.CallRawInfo(halfSize);
    if (!facts || facts->OutputSize.IsEmpty()) return false;
    const TSize size = facts->OutputSize;
    if (const TSize sensor = facts->SensorSize; size.Width > sensor.Width) {
        return LoadRawPreview(bitmap, fileName, {sensor.Width - kPreviewMargin, sensor.Height - kPreviewMargin})
            .has_value();
    }

    bitmap.AllocateForOverwrite(size, pf24bit);
    std::vector<uint8_t*> rows(size.Height);
    for (int y = 0; y < size.Height; ++y) rows[y] = bitmap.ScanLine(y).data();

    TRawParams params = DecodeParams(halfSize);
    TRawHookTable hooks = job.InitHookTable();
    hooks.Progress = RawProgressBridge;
    return job.CallFromRawToPSD(hooks, params, rows, size);
}

}  // namespace

std::optional<TSize> GetRawImageSize(WideView fileName) {
    const std::optional<RawFacts> facts = Attempt([&] { return TRawObject(fileName).CallRawInfo(false); });
    if (!facts) return std::nullopt;
    return facts->UprightSensorSize();
}

std::optional<RawPreview> LoadRawPreview(TBitmap& bitmap, WideView fileName, TSize wanted) {
    return Attempt([&]() -> std::optional<RawPreview> {
        TRawObject job(fileName);
        const std::optional<RawFacts> facts = Attempt([&] { return job.CallRawInfo(true); });
        TFastFile preview(u"");
        const RawPreviewKind kind = job.ExtractPreview(preview);
        if (kind == RawPreviewKind::None) return std::nullopt;

        const std::optional<TSize> size = DecodePreview(bitmap, preview.Stream(), kind, wanted);
        if (!size) return std::nullopt;
        if (wanted.Width < kLargeView && size->Width < wanted.Width && size->Height <= wanted.Height)
            return std::nullopt;
        if (!facts) return RawPreview{.Size = *size};
        const TSize upright = TurnPreview(bitmap, *size, *facts);
        return RawPreview{.Size = upright, .PictureSize = LaidLike(facts->SensorSize, upright)};
    });
}

std::optional<TSize> LoadRawImage(TBitmap& bitmap, WideView fileName, RawMode mode) {
    const std::optional<TSize> sensor = GetRawImageSize(fileName);
    if (!sensor) return std::nullopt;
    const bool halfSize = mode == RawMode::HalfSize;

    if (LoadRawPreview(bitmap, fileName, *sensor)) {
        if (IsOverFourFifths(bitmap.GetWidth(), sensor->Width)) return bitmap.GetSize();
        if (halfSize && IsOverFourFifths(bitmap.GetWidth(), sensor->Width / 2)) return sensor;
    }

    // Rows that a failed or cancelled decode never reached must not pass for a picture.
    bool decoded = false;
    const ScopeExit clearUnlessDecoded([&] {
        if (!decoded) bitmap.Clear();
    });
    decoded = DecodeSensor(bitmap, fileName, halfSize);
    return decoded ? sensor : std::nullopt;
}

void RawProgressBridge(TRawHookTable* /*table*/, int32_t /*stage*/, int32_t total, int32_t position, int32_t /*user*/,
                       const char* /*text*/) {
    if (RawProgressAsksToStop(position, total)) throw EAbort();
}

}  // namespace velk
