#include "front/loading/routing.h"

#include "front/bitmap_turns.h"
#include "front/ext_code.h"
#include "front/loading/companion_loaders.h"
#include "front/loading/component_loader.h"
#include "front/loading/picture_loader.h"
#include "front/loading/system_decoder.h"
#include "io/image_io.h"
#include "io/sniffer.h"
#include "picture/png/png_picture.h"

namespace velk {
namespace {

using Loader = bool(LoadRequest&);

// Tries each loader on an empty bitmap until one gives a picture.
bool FirstOf(LoadRequest& request, std::initializer_list<Loader*> loaders) {
    return std::ranges::any_of(loaders, [&](Loader* load) {
        request.Bitmap.Clear();
        request.Size = {};
        return !request.Cancelled && Attempt([&] { return load(request); }) && !request.Bitmap.IsEmpty();
    });
}

bool LoadPNGFile(LoadRequest& request) {
    // The reader wants the signature first, so nothing else can be a PNG picture.
    if (!request.File().Content().StartsAsPng) return false;
    TBitmap picture;
    TStream* file = request.File().Stream();
    if (file == nullptr || !LoadPNGToBitmap(picture, *file)) return false;
    // The host gets pixels only, and they are already over white.
    picture.TransparentColor.reset();
    CopyToBitmap24(std::move(picture), request.Bitmap);
    return true;
}

bool LoadWithSystemDecoder(LoadRequest& request) {
    TStream* file = request.File().Stream();
    return file != nullptr && GdipLoadToBitmap(*file, request.Bitmap);
}

bool LoadPageWithSystemDecoder(LoadRequest& request) {
    TStream* file = request.File().Stream();
    return file != nullptr && GdipLoadFrameToBitmap(*file, request.Bitmap, request.PageCount, request.PageIndex);
}

bool LoadByContent(LoadRequest& request, FileFormat content, TExtCode extCode) {
    using enum FileFormat;
    switch (content) {
        case Unknown: return !MayBeCameraRaw(extCode) && FirstOf(request, {LoadWithIjl});
        case Jpeg: return FirstOf(request, {LoadWithImageIO, LoadWithIjl});
        case Tiff: return FirstOf(request, {LoadRawBitmap, LoadPageWithSystemDecoder});
        case Bmp: return FirstOf(request, {LoadWithSystemDecoder, LoadWithImageIO});
        case Wmf:
        case Emf: return FirstOf(request, {LoadWithSystemDecoder});
        case Photoshop: return FirstOf(request, {LoadByPicture});
        // Whatever else TImageIO reads, only TImageIO reads.
        default: return TImageIO::ReadsFormat(content) && FirstOf(request, {LoadWithImageIO});
    }
}

bool LoadByExtension(LoadRequest& request, FileFormat content, TExtCode extCode) {
    using enum TExtCode;
    switch (extCode) {
        case Png: return FirstOf(request, {LoadPNGFile});
        case Tiff:
        case CameraRaw: return FirstOf(request, {LoadRawBitmap});
        case Wbmp: return FirstOf(request, {LoadWBMPFile});
        case Sgi:
        case PhotoCd:
        case Photoshop:
        case PaintShopPro: return FirstOf(request, {LoadByPicture});
        // PNG has no format id, so whatever has none may be one.
        default: return content == FileFormat::Unknown && FirstOf(request, {LoadPNGFile});
    }
}

}  // namespace

bool LoadImageFile(LoadRequest& request) {
    const TExtCode extCode = request.File().ExtCode();
    const TContent& content = request.File().Content();
    // A container's preview loads as a JPEG would, once the container's own decoder has failed.
    const auto loadPreview = [&] {
        return content.HoldsJpegPreview && LoadByContent(request, FileFormat::Jpeg, extCode);
    };
    if (!LoadByContent(request, content.Format, extCode) && !LoadByExtension(request, content.Format, extCode) &&
        !loadPreview()) {
        request.Bitmap.Clear();
        request.Size = {};
        request.PageCount = 0;
        return false;
    }
    request.Bitmap.SetPixelFormat(pf24bit);
    if (request.Size.Width == 0) request.Size = request.Bitmap.GetSize();
    return true;
}

}  // namespace velk
