#include "front/loading/routing.h"

#include "front/ext_code.h"
#include "front/loading/component_loader.h"
#include "front/loading/system_decoder.h"
#include "io/sniffer.h"

namespace velk {
namespace {

using Loader = bool(LoadRequest&);

// Tries each loader on an empty bitmap until one gives a picture.
bool FirstOf(LoadRequest& request, std::initializer_list<Loader*> loaders) {
    return std::ranges::any_of(loaders, [&](Loader* load) {
        request.Bitmap.Clear();
        request.Size = {};
        return Attempt([&] { return load(request); }) && !request.Bitmap.IsEmpty();
    });
}

bool LoadWithSystemDecoder(LoadRequest& request) { return GdipLoadToBitmap(request.FileName, request.Bitmap); }

bool LoadPageWithSystemDecoder(LoadRequest& request) {
    return GdipLoadFrameToBitmap(request.FileName, request.Bitmap, request.PageCount, request.PageIndex);
}

bool LoadByContent(LoadRequest& request, FileFormat content, [[maybe_unused]] TExtCode extCode) {
    switch (content) {
        case FileFormat::Jpeg: return FirstOf(request, {LoadWithImageIO});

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

        default: return false;
    }
}

bool LoadByExtension([[maybe_unused]] LoadRequest& request, [[maybe_unused]] FileFormat content, TExtCode extCode) {
    switch (extCode) {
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
