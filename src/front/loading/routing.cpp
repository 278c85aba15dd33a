#include "front/loading/routing.h"

#include "front/bitmap_turns.h"
#include "front/ext_code.h"
#include "front/loading/companion_loaders.h"
#include "front/loading/component_loader.h"
#include "front/loading/system_decoder.h"
#include "front/loading/picture_loader.h"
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
    TBitmap picture;
    if (!LoadPNGToBitmap(picture, request.FileName)) return false;
    // The host gets pixels only, and they are already over white.
    picture.TransparentColor.reset();
    CopyToBitmap24(std::move(picture), request.Bitmap);
    return true;
}

bool LoadWithSystemDecoder(LoadRequest& request) { return GdipLoadToBitmap(request.FileName, request.Bitmap); }

bool LoadPageWithSystemDecoder(LoadRequest& request) {
    return GdipLoadFrameToBitmap(request.FileName, request.Bitmap, request.PageCount, request.PageIndex);
}

bool LoadByContent(LoadRequest& request, FileFormat content, [[maybe_unused]] TExtCode extCode) {
bool LoadByContent(LoadRequest& request, FileFormat content, TExtCode extCode) {
    switch (content) {
        case FileFormat::Unknown: return !MayBeCameraRaw(extCode) && FirstOf(request, {LoadWithIjl});
        case FileFormat::Jpeg: return FirstOf(request, {LoadWithImageIO, LoadWithIjl});
        case FileFormat::Tiff: return FirstOf(request, {LoadRawBitmap});

        case FileFormat::Tiff: return FirstOf(request, {LoadPageWithSystemDecoder});

        case FileFormat::Gif:
        case FileFormat::Pcx:
        case FileFormat::Icon:
        case FileFormat::Cursor:
        case FileFormat::Targa:
        case FileFormat::PortableMap:
        case FileFormat::Dcx: return FirstOf(request, {LoadWithImageIO});

        case FileFormat::Bmp: return FirstOf(request, {LoadWithSystemDecoder, LoadWithImageIO});

        case FileFormat::Wmf:
        case FileFormat::Emf: return FirstOf(request, {LoadWithSystemDecoder});

        case FileFormat::Photoshop: return FirstOf(request, {LoadByPicture});

        default: return false;
    }
}

bool LoadByExtension(LoadRequest& request, FileFormat content, TExtCode extCode) {
    switch (extCode) {
        case TExtCode::Png: return FirstOf(request, {LoadPNGFile});

        // The sniffer does not know PNG, so whatever it could not name may be one.
        default: return content == FileFormat::Unknown && FirstOf(request, {LoadPNGFile});
bool LoadByExtension(LoadRequest& request, [[maybe_unused]] FileFormat content, TExtCode extCode) {
    switch (extCode) {
        case TExtCode::Wbmp: return FirstOf(request, {LoadWBMPFile});

        case TExtCode::Sgi:
        case TExtCode::PhotoCd:
        case TExtCode::Photoshop:
        case TExtCode::PaintShopPro: return FirstOf(request, {LoadByPicture});
bool LoadByExtension(LoadRequest& request, [[maybe_unused]] FileFormat content, TExtCode extCode) {
    switch (extCode) {
        case TExtCode::Tiff:
        case TExtCode::CameraRaw: return FirstOf(request, {LoadRawBitmap});

        default: return false;
    }
}

}  // namespace

bool LoadImageFile(LoadRequest& request) {
    const TExtCode extCode = GetExtCode(request.FileName);
    const FileFormat content = FindFileFormat(request.FileName);
    if (!LoadByContent(request, content, extCode) && !LoadByExtension(request, content, extCode)) {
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
