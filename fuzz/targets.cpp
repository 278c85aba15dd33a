#include "targets.h"

#include <velk/image.h>

#include "codecs/tiff/exif_parser.h"
#include "front/companions/ijl_decoder.h"
#include "front/loading/scaled_loading.h"
#include "front/raw/raw_report.h"
#include "front/report/exif_report.h"
#include "io/image_io.h"
#include "picture/pcd_graphic.h"
#include "picture/png/png_picture.h"
#include "picture/psd_graphic.h"
#include "picture/psp/psp_graphic.h"
#include "picture/sgi_graphic.h"
#include "picture/wbmp_image.h"
#include "platform/graphics/dib_decoder.h"
#include "platform/imaging/imaging_module.h"
#include "platform/metafile/metafile.h"
#include "platform/streams/memory_stream.h"

namespace velk::fuzz {
namespace {

constexpr int kMostPages = 3;
constexpr TSize kThumbnailBox{48, 32};

void ReadHeader(const Input& input) {
    TMemoryViewStream stream(input.Data);
    TImageIO().ParamsFromStream(stream);
}

// As the exports load: into a bitmap of the caller's, without alpha.
void LoadPages(const Input& input) {
    for (int page = 0; page < kMostPages; ++page) {
        TBitmap bitmap;
        TImageIO io;
        io.SetAttachedBitmap(&bitmap);
        io.AutoAdjustDPI = true;
        io.Params.SetImageIndex(page);
        io.LoadFromBuffer(input.Data, FileFormat::Unknown);
        if (bitmap.IsEmpty() || io.LastFileType == FileFormat::Jpeg) return;
    }
}

// With alpha, and with every option that makes a reader do more.
void LoadNative(const Input& input) {
    TImageIO io;
    io.NativePixelFormat = true;
    io.Params.BmpHandleAlpha = io.Params.JpegApplyOrientation = io.Params.TiffApplyOrientation = true;
    io.LoadFromBuffer(input.Data, FileFormat::Unknown);
}

void ShowThumbnail(const Input& input) { MakeThumbnail(input.FileName, kThumbnailBox, true); }

void ReportExif(const Input& input) { BuildExifReport(input.FileName); }

void ReportRaw(const Input& input) { BuildRawExifSummary(input.FileName); }

void LoadWithSecondDecoder(const Input& input) {
    TBitmap bitmap;
    ReadJpegIJL(bitmap, input.FileName, static_cast<int>(input.Data.size() % 4));
}

template <class Graphic, bool ColorsOnly = false>
void LoadGraphic(const Input& input) {
    TMemoryViewStream stream(input.Data);
    Graphic graphic;
    graphic.ColorsOnly = ColorsOnly;
    graphic.LoadFromStream(stream);
    TBitmap view(kThumbnailBox, pf24bit);
    TCanvas canvas(view);
    graphic.Draw(canvas, TRect::Of(kThumbnailBox));
}

template <class Graphic>
void LoadPicture(const Input& input) {
    TMemoryViewStream stream(input.Data);
    if (!Graphic().ProbeStream(stream)) return;
    LoadGraphic<Graphic, true>(input);
    LoadGraphic<Graphic>(input);
}

void RewritePng(const Input& input) {
    TMemoryViewStream stream(input.Data);
    TPngPicture picture;
    picture.LoadFromStream(stream);
    picture.ReadPixel(picture.GetWidth() - 1, picture.GetHeight() - 1);
    picture.DeflateLevel = 0;
    TMemoryStream copy;
    picture.SaveToStream(copy);
}

void LoadWithSystemDecoder(const Input& input) {
    const std::shared_ptr<const ImagingModule> decoder = AcquireImagingModule();
    TMemoryViewStream stream(input.Data);
    const int count = decoder->CountFrames(stream);
    for (int page = 0; page < std::min(count, kMostPages); ++page) {
        TBitmap bitmap;
        decoder->LoadFrame(stream, page, bitmap);
    }
}

// The two ways hit different rounding: at the size of the header, and squeezed into a small one.
void PlayMetafile(const Input& input) {
    if (input.Data.size() % 8 == 0) return LoadWithSystemDecoder(input);
    LoadGraphic<TMetafile>(input);
}

}  // namespace

std::span<const Target> Targets() {
    static const Target kTargets[] = {
        {"jpeg", "jpg", {ReadHeader, LoadNative, ShowThumbnail, ReportExif, LoadWithSecondDecoder}},
        {"tiff", "tif", {ReadHeader, LoadPages, LoadNative, ReportExif}},
        {"rasters", "cur", {ReadHeader, LoadPages, LoadNative}},
        {"png", "png", {ShowThumbnail, LoadGraphic<TPngPicture>, RewritePng}},
        {"pictures",
         "psd",
         {LoadPicture<TSGIGraphic>, LoadPicture<TPSDGraphic>, LoadPicture<TPSPGraphic>, LoadPicture<TPCDGraphic>,
          LoadGraphic<TWBMPImage>}},
        {"system", "bmp", {LoadWithSystemDecoder}},
        {"metafiles", "emf", {PlayMetafile}},
        {"raw", "x3f", {ReportRaw, ShowThumbnail}},
    };
    return kTargets;
}

}  // namespace velk::fuzz
