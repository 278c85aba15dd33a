/*
 * Registers the built-in formats from a table when a static object is constructed. Its base class
 * destructor takes them out again when the object is destroyed.
 */
#include "picture/picture_formats.h"

#include "picture/pcd_graphic.h"
#include "picture/psd_graphic.h"
#include "picture/psp/psp_graphic.h"
#include "picture/sgi_graphic.h"

namespace velk {
namespace {

enum FileType : uint8_t { kLayered = 2, kRaster = 8, kVector = 16 };

// The order matters within a class. Only its first row names the class, and later rows leave that
// empty to keep the name. So "pdd", with no description at all, is registered under the one that
// "psd" brought.
constexpr FormatRegistration kFormats[] = {
    {"rle", NewGraphic<TBitmap>, "Windows位图", "RLE Windows位图", kRaster},
    {"dib", NewGraphic<TBitmap>, "", "DIB Windows位图", kRaster},
    {"sgi", NewGraphic<TSGIGraphic>, "SGI图片", "SGI真彩图片", kRaster},
    {"rgba", NewGraphic<TSGIGraphic>, "", "SGI的alpha真彩图片", kRaster},
    {"rgb", NewGraphic<TSGIGraphic>, "", "SGI真彩图片", kRaster},
    {"bw", NewGraphic<TSGIGraphic>, "", "SGI黑白图片", kRaster},
    {"psd", NewGraphic<TPSDGraphic>, "Photoshop图片", "", kRaster | kLayered},
    {"pdd", NewGraphic<TPSDGraphic>, "", "", kRaster | kLayered},
    {"pcd", NewGraphic<TPCDGraphic>, "Kodak Photo-CD图片", "", kRaster},
    {"psp", NewGraphic<TPSPGraphic>, "Paintshop Pro图片", "", kRaster | kVector},
};

struct StandardFormats : TFileFormatList {
    StandardFormats() {
        for (const FormatRegistration& format : kFormats) AddFormat(format);
    }
} standardFormats;

}  // namespace

TFileFormatList& FileFormatList() { return standardFormats; }

}  // namespace velk
