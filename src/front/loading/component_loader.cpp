#include "front/loading/component_loader.h"

#include "core/streams/wide_file_stream.h"
#include "front/bitmap_turns.h"
#include "front/ext_code.h"
#include "front/progress_callbacks.h"
#include "io/image_io.h"
#include "io/page_counts.h"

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
int CursorCount(WideView fileName) {
    const int run = Attempt([&] { return GetFileLoadableImageRun(fileName, kMostCursorsProbed); });
    return run == kMostCursorsProbed ? 1 : run + 1;
}

int PageCountOf(const TImageIO& io, const LoadRequest& request, TExtCode extCode) {
    const bool holdsIcons = io.LastFileType == FileFormat::Icon || io.LastFileType == FileFormat::Cursor;
    switch (extCode) {
        case TExtCode::Gif: return io.Params.GifImageCount;
        case TExtCode::Tiff: return io.Params.TiffImageCount;
        case TExtCode::Dcx: return io.LastFileType == FileFormat::Dcx ? GetFileDCXPageCount(request.FileName) : 0;
        case TExtCode::Icon: return holdsIcons ? GetFileICOImageCount(request.FileName) : 0;
        case TExtCode::Cursor: return holdsIcons ? CursorCount(request.FileName) : 0;
        default: return request.PageCount;
    }
}

void StandUpright(TBitmap& bitmap, int orientation) {
    if (orientation == 3) Rotate180(bitmap);
    if (orientation == 6) Rotate90CW(bitmap);
    if (orientation == 8) Rotate90CCW(bitmap);
}

}  // namespace

bool LoadWithImageIO(LoadRequest& request) {
    const TExtCode extCode = GetExtCode(request.FileName);
    TImageIO io;
    io.OnProgress = ViewProgressEvent();
    io.SetAttachedBitmap(&request.Bitmap);
    io.Params.SkipExifThumbnail = true;
    Prepare(io, request, extCode);
    const bool loaded = Attempt([&] {
        TWideFileStream file(request.FileName, FileMode::ReadShared);
        io.LoadFromStream(file);
        return !request.Bitmap.IsEmpty();
    });
    if (!loaded) return false;

    // A file that is named for another format than it holds has no count of that format.
    const int pageCount = request.PageIndex == 0 ? PageCountOf(io, request, extCode) : 0;
    if (pageCount > 0) request.PageCount = pageCount;
    if (io.LastFileType == FileFormat::Jpeg) StandUpright(request.Bitmap, TrustedOrientation(io.Params));
    return true;
}

}  // namespace velk
