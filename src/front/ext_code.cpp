/*
 * Maps a file name to a format code by its extension alone, without opening the file, so the
 * content may well be of another format.
 */
#include "front/ext_code.h"

#include "core/util/strings.h"
#include "io/format_registry.h"

namespace velk {
namespace {

// The lists are searched from top to bottom and the first match wins, so an extension should stand
// in one list only. A name ending in "tif" gives Tiff even for a camera's raw file; MayBeCameraRaw
// allows for that.
constexpr std::pair<TExtCode, std::string_view> kExtensions[] = {
    {TExtCode::Bmp, "bmp;dib;rle"},
    {TExtCode::Gif, "gif"},
    {TExtCode::Jpeg, "jpg;jpeg;jpe;jif;jfif;thm;tbi"},
    {TExtCode::Png, "png"},
    {TExtCode::Targa, "tga;targa"},
    {TExtCode::Pcx, "pcx"},
    {TExtCode::Tiff, "tif;tiff;fax;g3f;g3n"},
    {TExtCode::Cursor, "cur"},
    {TExtCode::PortableMap, "ppm;pbm;pgm"},
    {TExtCode::Wbmp, "wbmp;wbm"},
    {TExtCode::Dcx, "dcx"},
    {TExtCode::CameraRaw,
     "crw;cr2;srf;sr2;arw;nef;nrw;mrw;orf;pef;dng;raf;raw;dcr;kdc;o32;bay;x3f;rw2;erf;mef;mos;fff;cs1;3fr"},
    {TExtCode::Sgi, "sgi;bw;rgb;rgba"},
    {TExtCode::PhotoCd, "pcd"},
    {TExtCode::Photoshop, "psd;pdd"},
    {TExtCode::PaintShopPro, "psp"},
    {TExtCode::Wmf, "wmf"},
    {TExtCode::Emf, "emf"},
    {TExtCode::Icon, "ico"},
    {TExtCode::Flash, "swf"},
};

}  // namespace

TExtCode GetExtCode(WideView fileName) {
    const std::string extension = FileExtOf(WideToUtf8(fileName), false);
    for (const auto& [code, list] : kExtensions)
        if (ListsExtension(list, extension)) return code;
    return TExtCode::Unknown;
}

}  // namespace velk
