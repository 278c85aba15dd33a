#include "front/loading/routing.h"

#include "front/ext_code.h"
#include "front/loading/companion_loaders.h"
#include "front/loading/component_loader.h"
#include "io/sniffer.h"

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

bool LoadByContent(LoadRequest& request, FileFormat content, TExtCode extCode) {
    switch (content) {
        case FileFormat::Unknown: return !MayBeCameraRaw(extCode) && FirstOf(request, {LoadWithIjl});
        case FileFormat::Jpeg: return FirstOf(request, {LoadWithImageIO, LoadWithIjl});
        case FileFormat::Tiff: return FirstOf(request, {LoadRawBitmap});

        case FileFormat::Gif:
        case FileFormat::Pcx:
        case FileFormat::Icon:
        case FileFormat::Cursor:
        case FileFormat::Targa:
        case FileFormat::PortableMap:
        case FileFormat::Dcx: return FirstOf(request, {LoadWithImageIO});

        case FileFormat::Bmp: return FirstOf(request, {LoadWithImageIO});

        default: return false;
    }
}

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
