/*
 * Turns the host's plain calls into requests to the library's loaders, savers and EXIF readers,
 * and copies the results into the host's variables. Loading, saving, rotating and reading EXIF
 * data run inside Serve, which takes the lock, looks up the library state and turns a failure into
 * a zero result. The two file loads share ServeLoad, which also keeps the host's bitmap, size and
 * page count in step with the outcome. Thumbnails stay in the library state until the host gives
 * their handles back.
 */
#include <velk/image.h>

#include "front/library_state.h"
#include "front/loading/routing.h"
#include "front/loading/scaled_loading.h"
#include "front/progress_callbacks.h"
#include "front/raw/raw_report.h"
#include "front/report/exif_report.h"
#include "front/rotation.h"
#include "front/saving/save_image.h"
#include "io/sniffer.h"
#include "platform/base/host_strings.h"

using namespace velk;

namespace {

// ReadImageThumb tests for this value alone, so each other mode gives a thumbnail without padding.
constexpr int32_t kPaddedThumbnailMode = 2;

bool NoneIsNull(const auto*... pointers) { return ((pointers != nullptr) && ...); }

// The host's variables of a load.
struct LoadResults {
    int32_t *PageIndex, *PageCount, *Width, *Height;
};

// The null check comes first because the request is built by reading through these pointers. The
// page index is only read; the page count goes in as the request's starting value and comes back
// changed only if a loader sets it.
bool ServeLoad(VelkBitmap* bitmap, VelkWideString name, LoadResults results, std::predicate<LoadRequest&> auto load) {
    const bool loaded = NoneIsNull(bitmap, results.PageIndex, results.PageCount, results.Width, results.Height) &&
                        Serve([&](LibraryState&) {
                            // The request works on the host's own bitmap, so whatever a loader
                            // decodes is in the host's hands at once.
                            LoadRequest request{.Bitmap = *bitmap,
                                                .FileName = ViewOf(name),
                                                .PageIndex = *results.PageIndex,
                                                .PageCount = *results.PageCount};
                            *results.Width = *results.Height = 0;
                            // A loader may report success although memory ran short on the way;
                            // such a picture is dropped as well, so that the host does not take it
                            // for a whole one.
                            if (!load(request) || MemoryWatch::RanShort()) {
                                request.Bitmap.Clear();
                                return false;
                            }
                            *results.PageCount = request.PageCount;
                            *results.Width = request.Size.Width;
                            *results.Height = request.Size.Height;
                            return true;
                        });
    // This also covers a null argument and an uninitialised library, where the work above never
    // ran and width and height still hold the host's values.
    if (!loaded && results.PageCount != nullptr) *results.PageCount = 0;
    return loaded;
}

}  // namespace

// Serve would find no state to work on here, so Attempt alone keeps an exception from reaching the
// host.
void VelkInit() { Attempt(CreateLibraryState); }

void VelkFree() { Attempt(DestroyLibraryState); }

void SetViewProgressFunc(VelkRawProgress raw, VelkProgressEvent event, void* data) {
    StoreProgressCallbacks(raw, event, data);
}

// The returned handle stays valid because the bitmap behind it moves into ThumbList; the host must
// pass it to FreeBmp, or it lives on until the library state goes. A null name is taken as an
// empty one, and zero means that there is no thumbnail.
VelkBitmapHandle ReadImageThumb(const char16_t* name, int32_t width, int32_t height, int32_t mode) {
    return Serve([&](LibraryState& state) {
        TBitmap thumbnail = MakeThumbnail(name != nullptr ? name : u"", {width, height}, mode == kPaddedThumbnailMode);
        RequireNoShortage();
        // Read before the move, which takes the handle out of this bitmap.
        const VelkBitmapHandle handle = thumbnail.GetHandle();
        if (handle != 0) state.ThumbList.insert_or_assign(handle, std::move(thumbnail));
        return handle;
    });
}

// Erasing the entry destroys the bitmap. A handle that is not in the list, or was freed before,
// changes nothing.
void FreeBmp(VelkBitmapHandle handle) {
    Serve([&](LibraryState& state) { state.ThumbList.erase(handle); });
}

bool MyLoadImgFileByWH(VelkBitmap* bitmap, VelkWideString name, int32_t width, int32_t height, int32_t* pageIndex,
                       int32_t* pageCount, int32_t* originalWidth, int32_t* originalHeight) {
    // A scaled load is for the first page only, so what the host left in these two variables is
    // overwritten before ServeLoad reads them.
    if (pageIndex != nullptr) *pageIndex = 0;
    if (pageCount != nullptr) *pageCount = 1;
    return ServeLoad(bitmap, name, {pageIndex, pageCount, originalWidth, originalHeight}, [&](LoadRequest& request) {
        return LoadImageScaled(request, {width, height});
    });
}

bool MyLoadImgFile(VelkBitmap* bitmap, VelkWideString name, int32_t* pageIndex, int32_t* pageCount, int32_t* width,
                   int32_t* height, uint8_t scaleCode) {
    return ServeLoad(bitmap, name, {pageIndex, pageCount, width, height}, [&](LoadRequest& request) {
        request.Scale = static_cast<TScaleCode>(scaleCode);
        return LoadImageFile(request);
    });
}

bool MyJpegLosslessRotate(VelkWideString name, int32_t operation) {
    return Serve([&](LibraryState&) { return JpegLosslessRotateFile(ViewOf(name), operation); });
}

bool MySaveImgFile(VelkBitmapHandle handle, VelkWideString name, int32_t quality, VelkWideString exifSource,
                   int32_t colorDepth, int32_t dpiX, int32_t dpiY) {
    return Serve([&](LibraryState& state) {
        // The scratch bitmap takes over the host's handle and still owns it after the call, even
        // when the save fails. If it does not accept the handle, SaveImageFile is not called and
        // the result is false.
        return state.ScratchBitmap.SetHandle(handle) && SaveImageFile({.Bitmap = state.ScratchBitmap,
                                                                       .FileName = ViewOf(name),
                                                                       .Quality = quality,
                                                                       .ExifSource = ViewOf(exifSource),
                                                                       .ColorDepth = colorDepth,
                                                                       .DpiX = dpiX,
                                                                       .DpiY = dpiY});
    });
}

void MyGetRawExifInfo(VelkWideString* text, VelkWideString name) {
    if (text == nullptr) return;
    const bool stored = Serve([&](LibraryState&) {
        AssignString(*text, Unimpaired(BuildRawExifSummary(ViewOf(name))));
        return true;
    });
    // A failure gives the host an empty string instead of whatever text the variable held before.
    if (!stored) AssignString(*text, {});
}

bool MyGetRawExifInfo2(VelkWideString name, VelkAnsiString* maker, VelkAnsiString* model, double* exposureTime,
                       double* fNumber, double* focalLength, int32_t* iso) {
    return NoneIsNull(maker, model, exposureTime, fNumber, focalLength, iso) && Serve([&](LibraryState&) {
               const std::optional<RawExifInfo> info = Unimpaired(GetRawExifInfo(ViewOf(name)));
               // Without camera data the six outputs keep the values that the host put there, so
               // they mean something only after a true result.
               if (!info) return false;
               AssignString(*maker, info->Maker);
               AssignString(*model, info->Model);
               *exposureTime = info->ExposureTime;
               *fNumber = info->FNumber;
               *focalLength = info->FocalLength;
               *iso = info->Iso;
               return true;
           });
}

void MyReadParametersOfEXIF(VelkWideString* text, VelkWideString name, TExifGPS* gps) {
    // Cleared before anything can fail, and even when the text pointer is null. Without a position
    // the two coordinate strings are left as they were, so the host has to look at this flag
    // first.
    if (gps != nullptr) gps->HasGPS = false;
    const bool reported = NoneIsNull(text, gps) && Serve([&](LibraryState&) {
                              const ExifReport report = Unimpaired(BuildExifReport(ViewOf(name)));
                              if (report.Position) {
                                  AssignString(gps->Latitude, report.Position->Latitude);
                                  AssignString(gps->Longitude, report.Position->Longitude);
                              }
                              AssignString(*text, report.Text);
                              // Set only after the strings are stored, so a failure on the way
                              // cannot leave the flag true beside half-written coordinates.
                              gps->HasGPS = report.Position.has_value();
                              return true;
                          });
    if (!reported && text != nullptr) AssignString(*text, {});
}

bool MyisHaveJpegExif(VelkWideString name) {
    return Serve([&](LibraryState&) { return HasJpegExif(ViewOf(name)); });
}

// Bypasses Serve, so unlike its neighbours it takes no lock here and does not check that VelkInit
// has run.
int32_t MyFindFileFormat(VelkWideString name) { return static_cast<int32_t>(FindFileFormat(ViewOf(name))); }
