/*
 * Loads a picture in a size that suits a target, and makes thumbnails from the result.
 * LoadImageScaled chooses the path by the file's extension code: JPEG and camera-raw files first
 * try an embedded picture, then set the request's Scale and go through LoadImageFile, which serves
 * other files directly. The bitmap may therefore be a reduced one while the request's Size tells
 * the full size. MakeThumbnail draws that bitmap into its box.
 */
#include "front/loading/scaled_loading.h"

#include "front/ext_code.h"
#include "front/loading/exif_thumbnail.h"
#include "front/loading/fitting.h"
#include "front/loading/routing.h"
#include "front/raw/raw_loader.h"
#include "io/image_io.h"
#include "platform/graphics/canvas.h"

namespace velk {
namespace {

constexpr int kLargestExifThumbnailTarget = 160;

TSize ReadJpegHeaderSize(const TImageParams& header) {
    return SizeAfterTurn({header.OriginalWidth, header.OriginalHeight}, TrustedOrientation(header));
}

bool LoadJpegScaled(LoadRequest& request, TSize target) {
    // CalcScaleCode divides by both sides of the target, so an empty one has to stop here.
    if (target.IsEmpty()) return false;
    const bool isSmall = std::max(target.Width, target.Height) <= kLargestExifThumbnailTarget;
    TImageIO header;
    header.Params.SkipExifThumbnail = !isSmall;
    if (TStream* file = request.File().Stream()) header.ParamsFromStreamFormat(*file, request.File().Content().Format);
    if (isSmall && LoadExifThumbnail(request, header.Params)) return true;

    const TSize original = ReadJpegHeaderSize(header.Params);
    request.Scale = CalcScaleCode(original, target);
    if (!LoadImageFile(request)) return false;
    // Without a width from the header, the size that LoadImageFile left in the request stands.
    if (original.Width == 0) return true;

    // The second decoder does not turn its picture.
    const TSize loaded = request.Size;
    // A header of 3000x4000 with a loaded bitmap of 2000x1500 passes all three tests, so Size
    // becomes 4000x3000 and lies the same way as the bitmap.
    const bool liesOtherwise = original.IsLandscape() != loaded.IsLandscape() && original.Width > loaded.Height &&
                               original.Height > loaded.Width;
    request.Size = liesOtherwise ? original.Turned() : original;
    return true;
}

// What serves a view of a raw file, a preview or a half-size decode, is mostly smaller than the picture.
TSize PictureSize(std::optional<TSize> raw, TSize loaded) { return raw && raw->Width > loaded.Width ? *raw : loaded; }

bool LoadRawScaled(LoadRequest& request, TSize target) {
    const std::optional<RawPreview> preview = LoadRawPreview(request.Bitmap, request.FileName, target);
    // One side that reaches the target is enough. A smaller preview is dropped, as LoadImageFile
    // clears the bitmap before it decodes.
    if (preview && (preview->Size.Width >= target.Width || preview->Size.Height >= target.Height)) {
        request.Size = PictureSize(preview->PictureSize, preview->Size);
        return true;
    }

    request.Scale = TScaleCode::Half;
    if (!LoadImageFile(request)) return false;
    request.Size = PictureSize(GetRawImageSize(request.FileName), request.Size);
    return true;
}

}  // namespace

bool LoadImageScaled(LoadRequest& request, TSize target) {
    const TExtCode extCode = request.File().ExtCode();
    if (extCode == TExtCode::Jpeg) return LoadJpegScaled(request, target);
    if (MayBeCameraRaw(extCode)) return LoadRawScaled(request, target);
    return LoadImageFile(request);
}

TScaleCode CalcScaleCode(TSize original, TSize target) {
    // Whole division, and the larger ratio decides: 4000x3000 for 500x500 gives 8 and 6, so an
    // eighth is loaded, 500x375. Neither side of the target may be 0.
    const int ratio = std::max(original.Width / target.Width, original.Height / target.Height);
    return ratio >= 8   ? TScaleCode::Eighth
           : ratio >= 4 ? TScaleCode::Quarter
           : ratio >= 2 ? TScaleCode::Half
                        : TScaleCode::Full;
}

TBitmap MakeThumbnail(WideView fileName, TSize box, bool padded) {
    TBitmap picture;
    LoadRequest request{.Bitmap = picture, .FileName = fileName};
    if (box.IsEmpty() || !LoadImageScaled(request, box)) return {};

    const TSize fitted = FitSizeInBox(picture, box).value();
    TBitmap thumbnail(padded ? box : fitted, pf24bit);
    // Without padding both differences are 0. A picture fitted to 100x75 in a padded 100x100 box
    // starts 12 rows down.
    const TPoint corner{(thumbnail.GetWidth() - fitted.Width) / 2, (thumbnail.GetHeight() - fitted.Height) / 2};
    TCanvas(thumbnail, StretchMode::HalfTone).StretchDraw(TRect::At(corner, fitted), picture);
    return thumbnail;
}

}  // namespace velk
