#include "front/loading/exif_thumbnail.h"

#include "core/util/strings.h"
#include "front/bitmap_turns.h"
#include "front/loading/fitting.h"
#include "platform/base/numbers.h"
#include "platform/graphics/canvas.h"

namespace velk {
namespace {

// This camcorder squeezes its picture into the thumbnail, where others add black bars.
constexpr std::string_view kSqueezingModel = "hc96e";
// The edges of the bars are blurred, so a crop takes a little more than the bars.
constexpr TSize kCropMargin{2, 3};

int64_t AspectOf(TSize size) { return int64_t{size.Width} * 1024 / size.Height; }

// The EXIF reader has already stood the thumbnail upright, while `picture` is as stored.
bool ShowsThePicture(const TImageParams& header, TSize picture) {
    if (!header.ExifHasData || !header.ExifThumbnail || header.ExifThumbnail->IsEmpty() || picture.IsEmpty())
        return false;
    if (TSize{header.ExifPixelXDimension, header.ExifPixelYDimension} != picture) return false;
    return SizeAfterTurn(header.ExifThumbnail->GetSize(), header.ExifOrientation).IsLandscape() ==
           picture.IsLandscape();
}

void CropToAspect(const TBitmap& thumbnail, TSize picture, TBitmap& target) {
    const TRect fitted = FitRectInBox(picture, thumbnail.GetSize());
    const TSize size{fitted.Width() - kCropMargin.Width, fitted.Height() - kCropMargin.Height};
    if (size.IsEmpty()) return;
    const auto centred = [](int spare) { return Round(spare / 2.0 + 0.01); };
    const TPoint corner{centred(thumbnail.GetWidth() - size.Width), centred(thumbnail.GetHeight() - size.Height)};
    target.Allocate(size, pf24bit);
    TCanvas(target).CopyRect(TRect::Of(size), thumbnail, TRect::At(corner, size));
}

}  // namespace

bool LoadExifThumbnail(LoadRequest& request, TImageParams& header) {
    const TSize stored{header.OriginalWidth, header.OriginalHeight};
    if (!ShowsThePicture(header, stored)) return false;
    header.ExifThumbnail->SetPixelFormat(pxRGB24);
    TBitmap* thumbnail = header.ExifThumbnail->AsTBitmap();
    if (thumbnail == nullptr || thumbnail->IsEmpty()) return false;

    const TSize upright = SizeAfterTurn(stored, header.ExifOrientation);
    request.Bitmap.Clear();
    if (PosOf(kSqueezingModel, LowerStr(header.ExifModel)) != 0) {
        ResizeBitmapHalftone(*thumbnail, request.Bitmap, FitRectInBox(upright, thumbnail->GetSize()).Size());
    } else if (AspectOf(thumbnail->GetSize()) == AspectOf(stored)) {
        CopyToBitmap24(std::move(*thumbnail), request.Bitmap);
    } else {
        CropToAspect(*thumbnail, upright, request.Bitmap);
    }
    request.Size = upright;
    return !request.Bitmap.IsEmpty();
}

}  // namespace velk
