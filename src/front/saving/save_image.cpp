/*
 * Saves a bitmap in the format that the file name's extension selects. SaveImageFile checks the
 * target, lets SaveByExtension pick a writer, and adjusts the attributes of a replaced file last.
 * Writers report failure by false or by an exception, and Attempt makes both a false result. A
 * message is shown only when an existing file cannot be made writable; other failures are silent.
 */
#include "front/saving/save_image.h"

#include "core/streams/wide_file_stream.h"
#include "front/ext_code.h"
#include "front/saving/component_saver.h"
#include "picture/png/png_picture.h"
#include "platform/metafile/metafile.h"
#include "platform/system/file.h"
#include "platform/system/process.h"

namespace velk {
namespace {

constexpr std::string_view kCannotOverwrite = "要保存的文件无法被覆盖，请检查目的文件的系统属性！\r\n\r\n出错文件：";
constexpr int kBestDeflateLevel = 9;

void ShowSaveError(WideView fileName) { ShowMessageBox(std::string(kCannotOverwrite) + WideToUtf8(fileName)); }

bool SaveGraphicToFile(TGraphic& graphic, const SaveRequest& request) {
    graphic.SaveToFile(WideToAnsiPath(request.FileName));
    // Reaching this line is the success: a failing SaveToFile is expected to throw.
    return true;
}

bool SavePng(const SaveRequest& request) {
    TPngPicture png;
    png.Assign(request.Bitmap);
    // Clamped before the cast, as 300 would otherwise wrap to 44 instead of becoming 9. Zero or
    // less keeps the level that TPngPicture starts with.
    if (request.Quality > 0) png.DeflateLevel = static_cast<uint8_t>(std::min(request.Quality, kBestDeflateLevel));
    return SaveGraphicToFile(png, request);
}

void BitmapToMetafile(const TBitmap& bitmap, TMetafile& metafile) {
    const TRect all = TRect::Of(bitmap.GetSize());
    metafile.SetSize(bitmap.GetSize());
    // The metafile already has the bitmap's size, so one rectangle serves both sides and nothing
    // is scaled. The canvas is a temporary and is gone before the caller saves the metafile.
    TMetafileCanvas(metafile).CopyRect(all, bitmap, all);
}

bool SaveMetafile(const SaveRequest& request, TExtCode code) {
    TMetafile metafile;
    BitmapToMetafile(request.Bitmap, metafile);
    metafile.Enhanced = code == TExtCode::Emf;
    return SaveGraphicToFile(metafile, request);
}

bool SaveByExtension(const SaveRequest& request) {
    using enum TExtCode;
    switch (const TExtCode code = GetExtCode(request.FileName)) {
        case Jpeg: return SaveJpegWithExif(request);
        case Png: return SavePng(request);
        case Wmf:
        case Emf: return SaveMetafile(request, code);
        case Bmp:
        case Gif:
        case Targa:
        case Pcx:
        case Tiff:
        case PortableMap:
        case Dcx: return SaveWithImageIO(request, code);
        // Read, but written by nothing; a save that writes no file is no success.
        case Wbmp:
        case Icon:
        default: return false;
    }
}

}  // namespace

bool SaveImageFile(const SaveRequest& request) {
    if (request.Bitmap.IsEmpty()) return false;
    const std::string path = WideToAnsiPath(request.FileName);
    // Noted before the save, since afterwards the file exists either way.
    const bool replacing = WideFileExists(request.FileName);
    if (replacing && !MayMakeWritable(path)) {
        ShowSaveError(request.FileName);
        return false;
    }
    if (!Attempt([&] { return SaveByExtension(request); })) return false;
    // The archive attribute alone, given to the new file only: a save that fails leaves the old one as it was.
    if (replacing) MakeWritable(path);
    return true;
}

}  // namespace velk
