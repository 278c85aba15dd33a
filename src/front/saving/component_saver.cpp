/*
 * Saves a bitmap through TImageIO, either as a JPEG or in the format that the file name selects.
 * Both paths first read the parameters of the metadata source, then overwrite those that must
 * describe the new picture, then hand the bitmap over and write. That order matters, because
 * reading the source later would undo the settings. Each save uses its own TImageIO, so nothing
 * carries over from one to the next.
 */
#include "front/saving/component_saver.h"

#include "core/metadata/exif_tags.h"
#include "core/streams/wide_file_stream.h"
#include "front/loading/fitting.h"
#include "front/loading/system_decoder.h"
#include "front/raw/raw_report.h"
#include "io/image_io.h"

namespace velk {
namespace {

constexpr std::string_view kExifSoftware = VELK_EXIF_SOFTWARE;
constexpr int kScreenDpi = 96;
constexpr int kDefaultJpegQuality = 85;
constexpr int kUpright = 1;
constexpr TSize kExifThumbnailBox{160, 160};

struct Depth {
    int BitsPerSample, SamplesPerPixel;
};
// Indexed by the request's ColorDepth, so the order is part of what callers rely on.
constexpr Depth kDepths[] = {{1, 1}, {2, 1}, {4, 1}, {8, 1}, {8, 2}};
constexpr Depth kTrueColor{8, 3};

constexpr int kAutomaticCompression = -1;
// Indexed by the request's Quality when the target is a TIFF: 0 is None, 5 is Lzw and 6 is
// PackBits. Reordering would change what callers get.
constexpr TTiffCompression kCompressions[] = {TTiffCompression::None,
                                              TTiffCompression::ModifiedHuffman,
                                              TTiffCompression::Group3OneDimensional,
                                              TTiffCompression::Group3TwoDimensional,
                                              TTiffCompression::Group4,
                                              TTiffCompression::Lzw,
                                              TTiffCompression::PackBits};

// The writers read the usual 24-bit picture where it lies. Any other they may have to convert, so they get a copy.
void HandOver(TBitmap& bitmap, TImageIO& io) {
    if (bitmap.GetPixelFormat() == pf24bit) {
        // Only the address is passed, so the bitmap has to outlive the use of io.
        io.SetAttachedBitmap(&bitmap);
    } else {
        io.Container->Assign(bitmap);
    }
}

void ApplyColorDepth(int colorDepth, TImageParams& params) {
    // The range check guards the index. The request's default of -1 fails it and gives 8 bits by 3
    // samples, as does 5 or more.
    const Depth depth = colorDepth >= 0 && colorDepth < std::ssize(kDepths) ? kDepths[colorDepth] : kTrueColor;
    params.BitsPerSample = depth.BitsPerSample;
    params.SamplesPerPixel = depth.SamplesPerPixel;
}

// A number from 0 to 6 picks a compression outright, so a request that leaves Quality at 0 gets
// None. With -1, a source's own compression stays in force and LZW is used only when there is no
// source. Other numbers leave the parameters as they are.
void ApplyTiffCompression(int quality, bool hasSource, TImageParams& params) {
    if (quality >= 0 && quality < std::ssize(kCompressions)) {
        params.TiffCompression = kCompressions[quality];
    } else if (quality == kAutomaticCompression && !hasSource) {
        params.TiffCompression = TTiffCompression::Lzw;
    }
}

// Fills the EXIF fields from a raw file's report, for a source whose own parameters brought no
// EXIF data. Each field set here also has its tag entered in ExifHeld, so a new field needs its
// tag in the list below.
void TakeShootingData(const RawExifInfo& info, TImageParams& params) {
    params.ExifHasData = true;
    params.ExifMake = info.Maker;
    params.ExifModel = info.Model;
    params.ExifExposureTime = info.ExposureTime;
    params.ExifFNumber = info.FNumber;
    params.ExifFocalLength = info.FocalLength;
    params.ExifISOSpeedRatings = info.Iso;
    params.ExifVersion = "2.1";
    for (const uint16_t tag :
         {kTagMake, kTagModel, kTagExposureTime, kTagFNumber, kTagFocalLength, kTagIsoSpeedRatings, kTagExifVersion})
        params.ExifHeld.Add(tag);
}

// The EXIF size of a source tells of its own picture, which a host may have turned or cut since.
void DescribeSize(const TBitmap& bitmap, TImageParams& params) {
    params.ExifPixelXDimension = bitmap.GetWidth();
    params.ExifPixelYDimension = bitmap.GetHeight();
    params.ExifHeld.Add(kTagPixelXDimension);
    params.ExifHeld.Add(kTagPixelYDimension);
}

void ReadSourceForJpeg(const SaveRequest& request, TImageIO& io) {
    if (!WideFileExists(request.ExifSource)) return;
    const TExtCode code = GetExtCode(request.ExifSource);
    // A JPEG or TIFF in which GDI+ finds no frame is passed over entirely, and the save goes on
    // without its metadata.
    if ((code == TExtCode::Jpeg || code == TExtCode::Tiff) && GdipGetFrameCount(request.ExifSource) <= 0) return;
    io.ParamsFromFile(request.ExifSource);
    // The raw report is a second resort, asked only when the ordinary reading found no EXIF data
    // and the extension may be a camera's raw format.
    if (io.Params.ExifHasData || !MayBeCameraRaw(code)) return;
    if (const std::optional<RawExifInfo> info = GetRawExifInfo(request.ExifSource)) TakeShootingData(*info, io.Params);
}

std::unique_ptr<TImageContainer> MakeExifThumbnail(const TBitmap& bitmap) {
    const std::optional<TSize> size = FitSizeInBox(bitmap, kExifThumbnailBox);
    if (!size) return nullptr;
    TBitmap small;
    ResizeBitmapHalftone(bitmap, small, *size);
    auto thumbnail = std::make_unique<TImageContainer>();
    thumbnail->Assign(small);
    return thumbnail;
}

// The source's EXIF data is about the picture as it was before the host turned or edited it.
void DescribeSavedPicture(const TBitmap& bitmap, TImageParams& params) {
    params.ExifSoftware = kExifSoftware;
    params.ExifHeld.Add(kTagSoftware);
    // A source with orientation 6 would otherwise have its already turned picture turned a quarter
    // once more by a viewer.
    params.SetEXIFOrientation(kUpright);
    params.OriginalWidth = bitmap.GetWidth();
    params.OriginalHeight = bitmap.GetHeight();
    DescribeSize(bitmap, params);
    // The old thumbnail shows the source's picture, so it is made anew, but a source without one
    // does not gain one. Attempt keeps a failure here from costing the whole save.
    if (params.ExifThumbnail) params.ExifThumbnail = Attempt([&] { return MakeExifThumbnail(bitmap); });
}

}  // namespace

bool SaveJpegWithExif(const SaveRequest& request) {
    TImageIO io;
    ReadSourceForJpeg(request, io);
    TImageParams& params = io.Params;
    params.JpegColorSpace = TJpegColorSpace::YCbCr;
    params.JpegOptimalHuffman = true;
    params.JpegChromaSubsampling = TJpegSubsampling::None;
    // Zero and negative values mean that no quality was asked for.
    params.JpegQuality = request.Quality > 0 ? request.Quality : kDefaultJpegQuality;
    params.SetDpi(kScreenDpi);
    if (params.ExifHasData) DescribeSavedPicture(request.Bitmap, params);

    HandOver(request.Bitmap, io);
    io.SaveToFileJpeg(request.FileName);
    return !io.Aborting;
}

bool SaveWithImageIO(const SaveRequest& request, TExtCode code) {
    TImageIO io;
    const bool hasSource = WideFileExists(request.ExifSource);
    if (hasSource) io.ParamsFromFile(request.ExifSource);
    TImageParams& params = io.Params;
    // The request or the screen's 96 DPI decides, so a source's resolution never carries over.
    params.SetDpiX(request.DpiX > 0 ? request.DpiX : kScreenDpi);
    params.SetDpiY(request.DpiY > 0 ? request.DpiY : kScreenDpi);
    // The bitmap is upright already, however the source stores its own picture.
    params.SetOrientation(kUpright);
    // It is also whole and opaque, which a source's GIF frame need not be.
    params.GifXPos = params.GifYPos = 0;
    params.GifTransparent = false;
    ApplyColorDepth(request.ColorDepth, params);
    // Quality has a meaning for TIFF alone on this path; the other formats ignore it.
    if (code == TExtCode::Tiff) ApplyTiffCompression(request.Quality, hasSource, params);
    if (params.ExifHasData) DescribeSize(request.Bitmap, params);

    HandOver(request.Bitmap, io);
    // A writer starts by clearing the flag, so it stays set when none gets to run.
    io.Aborting = true;
    io.SaveToFile(request.FileName);
    return !io.Aborting;
}

}  // namespace velk
