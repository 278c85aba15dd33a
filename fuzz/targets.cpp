#include "targets.h"

#include "codecs/jpeg/jpeg_transform.h"
#include "codecs/jpeg/jpeg_upright_copy.h"
#include "front/companions/ijl_decoder.h"
#include "front/loading/scaled_loading.h"
#include "front/raw/raw_loader.h"
#include "front/raw/raw_report.h"
#include "front/report/exif_report.h"
#include "front/rotation.h"
#include "io/image_io.h"
#include "picture/pcd_graphic.h"
#include "picture/png/png_picture.h"
#include "picture/psd_graphic.h"
#include "picture/psp/psp_graphic.h"
#include "picture/sgi_graphic.h"
#include "picture/wbmp_image.h"
#include "platform/imaging/imaging_module.h"
#include "platform/metafile/metafile.h"
#include "platform/streams/memory_stream.h"

namespace velk::fuzz {
namespace {

constexpr int kMostPages = 3;
constexpr TSize kThumbnailBox{48, 32};

// Options hang on the input's length, so that every input stays a plain picture file.
int Choice(const Input& input, size_t count) { return static_cast<int>(input.Data.size() % count); }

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
    // No export asks for these, but a host of the component may: a picture scaled down to a box, or the EXIF
    // thumbnail in its place.
    if (Choice(input, 3) != 0) {
        io.Params.JpegScale = TScaleCode::Automatic;
        io.Params.Width = kThumbnailBox.Width;
        io.Params.Height = kThumbnailBox.Height;
        io.Params.SetGetExifThumbnail(Choice(input, 3) == 1);
    }
    io.LoadFromBuffer(input.Data, FileFormat::Unknown);
}

void ShowThumbnail(const Input& input) { MakeThumbnail(input.FileName, kThumbnailBox, true); }

void ReportExif(const Input& input) { BuildExifReport(input.FileName); }

void ReportRaw(const Input& input) { BuildRawExifSummary(input.FileName); }

void DecodeRaw(const Input& input) {
    TBitmap bitmap;
    LoadRawImage(bitmap, input.FileName, Choice(input, 2) == 0 ? RawMode::FullSize : RawMode::HalfSize);
}

void LoadWithSecondDecoder(const Input& input) {
    TBitmap bitmap;
    ReadJpegIJL(bitmap, input.FileName, Choice(input, 4));
}

void Transform(const Input& input) {
    constexpr size_t kCodeCount = static_cast<size_t>(JpegTransformCode::Rotate270) + 1;
    TMemoryViewStream source(input.Data);
    TMemoryStream result;
    TAbortFlag aborted = false;
    JpegLosslessTransformStream(source, result, TProgressRecord(aborted),
                                {.Transform = static_cast<JpegTransformCode>(Choice(input, kCodeCount)),
                                 .Grayscale = Choice(input, 5) == 0,
                                 .CropRect = {9, 17, 40, 33},
                                 .UpdateExif = Choice(input, 2) == 0});
}

void CopyAsUpright(const Input& input) {
    TMemoryViewStream source(input.Data);
    TMemoryStream result;
    CopyJpegAsUpright(source, result);
}

// The file's own EXIF data, as read into the parameters, built anew and written back in place of the old.
void ReplaceExif(const Input& input) {
    TMemoryViewStream source(input.Data);
    TImageIO io;
    io.ParamsFromStream(source);
    source.SetPosition(0);
    TMemoryStream result;
    io.ReplaceJpegEXIF(source, result);
}

void RotateFile(const Input& input) { JpegLosslessRotateFile(input.FileName, Choice(input, 7)); }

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

// Drawing at the header's size is slow, so most inputs are squeezed into a thumbnail instead.
void PlayMetafile(const Input& input) {
    if (Choice(input, 8) == 0) return LoadWithSystemDecoder(input);
    LoadGraphic<TMetafile>(input);
}

}  // namespace

std::span<const Target> Targets() {
    static const Target kTargets[] = {
        {"jpeg", "jpg", {ReadHeader, LoadNative, ShowThumbnail, ReportExif, LoadWithSecondDecoder}},
        {"transform", "jpg", {Transform, CopyAsUpright, ReplaceExif, RotateFile}},
        {"tiff", "tif", {ReadHeader, LoadPages, LoadNative, ReportExif}},
        {"rasters", "gif", {ReadHeader, LoadPages, LoadNative}},
        {"png", "png", {ShowThumbnail, LoadGraphic<TPngPicture>, RewritePng}},
        {"pictures",
         "psd",
         {LoadPicture<TSGIGraphic>, LoadPicture<TPSDGraphic>, LoadPicture<TPSPGraphic>, LoadPicture<TPCDGraphic>,
          LoadGraphic<TWBMPImage>}},
        {"system", "bmp", {LoadWithSystemDecoder}},
        {"metafiles", "emf", {PlayMetafile}},
        {"raw", "x3f", {ReportRaw, ShowThumbnail, DecodeRaw}},
    };
    return kTargets;
}

}  // namespace velk::fuzz
