#include "front/loading/component_loader.h"

#include "codecs/bmp/icon_reader.h"
#include "codecs/pcx/dcx.h"
#include "front/bitmap_turns.h"
#include "front/ext_code.h"
#include "front/progress_callbacks.h"
#include "io/image_io.h"

namespace velk {
namespace {

constexpr int kMostCursorsProbed = 25;

void Prepare(TImageIO& io, const LoadRequest& request, TExtCode extCode) {
    switch (extCode) {
        case TExtCode::Tiff: io.AutoAdjustDPI = true; [[fallthrough]];
        case TExtCode::Gif:
        case TExtCode::Cursor:
        case TExtCode::Dcx:
        case TExtCode::Icon: io.Params.SetImageIndex(request.PageIndex); break;
        case TExtCode::Jpeg: io.Params.JpegScale = request.Scale; break;
        default: break;
    }
}

// The count is the first index that does not load, and one when every index probed does.
int CursorCount(TStream& file) {
    const int run = Attempt([&] { return LoadableImageRun(file, kMostCursorsProbed); });
    return run == kMostCursorsProbed ? 1 : run + 1;
}

int PageCountOf(const TImageIO& io, LoadRequest& request, FileFormat format) {
    const bool holdsIcons = format == FileFormat::Icon || format == FileFormat::Cursor;
    TStream& file = *request.File().Stream();
    switch (request.File().ExtCode()) {
        case TExtCode::Gif: return io.Params.GifImageCount;
        case TExtCode::Tiff: return io.Params.TiffImageCount;
        case TExtCode::Dcx: return format == FileFormat::Dcx ? DcxPageCount(file) : 0;
        case TExtCode::Icon: return holdsIcons ? ICOImageCount(file) : 0;
        case TExtCode::Cursor: return holdsIcons ? CursorCount(file) : 0;
        default: return request.PageCount;
    }
}

// A container's preview is the one picture in it that the component can read.
FileFormat FormatToRead(const TContent& content) {
    return content.HoldsJpegPreview ? FileFormat::Jpeg : content.Format;
}

void StandUpright(TBitmap& bitmap, int orientation) {
    if (orientation == 3) Rotate180(bitmap);
    if (orientation == 6) Rotate90CW(bitmap);
    if (orientation == 8) Rotate90CCW(bitmap);
}

}  // namespace

bool LoadWithImageIO(LoadRequest& request) {
    const FileFormat format = FormatToRead(request.File().Content());
    TStream* file = request.File().Stream();
    // Without a format the component would only sniff the file again, and find nothing again.
    if (format == FileFormat::Unknown || file == nullptr) return false;
    TImageIO io;
    io.OnProgress = ReportViewProgress;
    io.SetAttachedBitmap(&request.Bitmap);
    io.Params.SkipExifThumbnail = true;
    Prepare(io, request, request.File().ExtCode());
    const bool loaded = Attempt([&] {
        io.LoadFromStreamFormat(*file, format);
        return !request.Bitmap.IsEmpty();
    });
    if (!loaded) return false;

    // A file that is named for another format than it holds has no count of that format.
    const int pageCount = request.PageIndex == 0 ? PageCountOf(io, request, format) : 0;
    if (pageCount > 0) request.PageCount = pageCount;
    if (format == FileFormat::Jpeg) StandUpright(request.Bitmap, TrustedOrientation(io.Params));
    return true;
}

}  // namespace velk
