/*
 * Reads one page of a TIFF structure into a bitmap, its parameter record and, where there is
 * alpha, a mask. ReadTIFFStream goes from the header along the chain of directories to the chosen
 * page or its sub-image, describes it, and hands a PageJob with a budget to ReadPixels. From there
 * old-style JPEG data takes a path of its own, while other pages get a bitmap and perhaps a mask
 * before their strips or tiles are read. Bad data ends in an aborted progress record, and the
 * parameters are filled before any pixel is decoded.
 */
#include "codecs/tiff/tiff_reader.h"

#include "codecs/tiff/reading/blocks.h"
#include "codecs/tiff/reading/jpeg_blocks.h"
#include "codecs/tiff/reading/page_description.h"
#include "codecs/tiff/reading/sample_layouts.h"
#include "core/pixels/turns.h"
#include "platform/jpeg/jpeg_cost.h"

namespace velk {
namespace {

constexpr int kMaxThumbnailSide = 400;
constexpr int kFirstLosslessJpegProc = 2;

// Every JPEG file comes through here for its thumbnail, so that gets little more than the largest real ones need.
PageBudget ThumbnailBudget(const TiffSource& source) {
    // Thumbnails are held to 400 pixels a side, which makes 160000 pixels or 480000 bytes in 24
    // bits, far below the 4 MiB for decoded data.
    return {.CodedBytes = Allowance(4 * source.Size()),
            .DecodedBytes = Allowance(4 << 20),
            .JpegPixels = Allowance(1 << 20),
            .JpegWork = Allowance(200'000'000)};
}

// Leaves room for blank tiles that share their data, and for blocks that overhang the picture.
PageBudget PictureBudget(const TiffSource& source, const TTIFFVars& page) {
    constexpr uint64_t kSlack = 32 << 20;
    // Comes before the product below, which is also taken in 64 bits: 50000 by 50000 would
    // overflow an int.
    RequireSaneSize(page.ImageWidth, page.ImageLength);
    const auto pixels = static_cast<uint64_t>(int64_t{page.ImageWidth} * page.ImageLength);
    // A page of 1000 by 1000 may decode to 32000000 + 33554432 bytes, unless the cap of twice
    // kMaxPictureBytes is lower.
    return {.CodedBytes = Allowance(2 * source.Size() + kSlack),
            .DecodedBytes = Allowance(std::min(32 * pixels + kSlack, 2 * kMaxPictureBytes)),
            .JpegPixels = Allowance(2 * pixels + kSlack),
            .JpegWork = Allowance(JpegAllowance(source.Size()))};
}

// A JPEG stream offset is enough, even under another compression code, except with LZW. An absent
// JPEGProc reads as 0 and passes, while 2 and above go through the ordinary blocks.
bool IsOldJpeg(const TTIFFVars& page) {
    const bool hasStream = page.JPEGInterchangeFormat != 0 && page.Compression != CompressionCode::Lzw;
    return (page.Compression == CompressionCode::OldJpeg || hasStream) && page.JPEGProc < kFirstLosslessJpegProc;
}

// Four RGB samples count as color and alpha even without the ExtraSamples tag, whereas four CMYK
// samples need it.
bool NeedsMask(const TTIFFVars& page) {
    return (page.SamplesPerPixel > 3 && !page.ExtraSamples.empty()) || page.Has(2, 8) ||
           (page.SamplesPerPixel == 4 && page.Photometric == PhotometricCode::Rgb);
}

// A mask from the caller is resized and made opaque even if the page has no alpha. The job learns
// of the mask only when the layout carries alpha, so otherwise it stays opaque and marked as it
// was.
void PrepareMask(PageJob& job, std::unique_ptr<TAlphaMask>& mask) {
    if (!mask && NeedsMask(job.Page)) mask = std::make_unique<TAlphaMask>();
    if (!mask) return;
    mask->AllocateBits(job.Page.ImageWidth, job.Page.ImageLength, 8);
    mask->FillAll(UINT8_MAX);
    const SampleLayout* layout = SampleLayoutOf(job.Page);
    if (layout == nullptr || !layout->CarriesAlpha) return;
    mask->Full = false;
    job.Mask = mask.get();
}

// JPEG blocks may go without a known layout and then get 24 bits.
void AllocatePage(PageJob& job) {
    const SampleLayout* layout = SampleLayoutOf(job.Page);
    Require(layout != nullptr || job.Page.Compression == CompressionCode::Jpeg, "unknown layout of TIFF samples");
    const TPixelFormatKind native = layout != nullptr ? layout->NativeFormat : pxRGB24;
    // One-bit pages keep their format even if native formats weren't asked for. A palette page
    // becomes pxRGB24 in that case, and so needs no palette below.
    const TPixelFormatKind format = job.Params.NativePixelFormat || native == px1Bit ? native : pxRGB24;
    AllocatePicture(job.Bitmap, job.Page.ImageWidth, job.Page.ImageLength, format);
    if (format == px8Palette) job.Bitmap.SetPalette(job.Page.ColorMap);
}

void ReadBlocks(PageJob& job) {
    // Tiles share their rows, which a temporary file must therefore read back.
    const TAccessFlags access = std::exchange(job.Bitmap.AccessFlags, job.Page.IsTiled() ? afReadWrite : afWrite);
    // Runs on each way out, also when a block throws.
    const ScopeExit restore([&] { job.Bitmap.AccessFlags = access; });
    if (job.Page.IsTiled()) return TIFFReadTiles(job);
    TIFFReadStrips(job);
}

void ReadPixels(PageJob job, std::unique_ptr<TAlphaMask>& mask, const TiffReadOptions& options) {
    AbortOnBadData(job.Progress, [&] {
        if (options.ThumbnailMode)
            Require(std::max(job.Page.ImageWidth, job.Page.ImageLength) <= kMaxThumbnailSide, "thumbnail too large");
        // Leaves before AllocatePage and PrepareMask, so neither the layout check nor the mask
        // applies to this path.
        if (IsOldJpeg(job.Page)) return TIFFReadOldJpeg(job);
        AllocatePage(job);
        if (options.ThumbnailMode) job.Bitmap.Fill(0);
        if (!options.IgnoreAlpha) PrepareMask(job, mask);
        ReadBlocks(job);
    });
    // HasPixels decides here, not the success of the step above, so a page that broke off after
    // setting it keeps its picture.
    if (!job.HasPixels) {
        job.Bitmap.Clear();
        job.Progress.Abort();
    } else if (job.Params.TiffApplyOrientation && !IsOldJpeg(job.Page)) {
        const bool hasMask = mask && !options.IgnoreAlpha;
        // The mask must turn with the picture, and as its alpha plane it does.
        if (hasMask) job.Bitmap.GetAlphaPlane()->AssignFromMask(mask.get());
        ApplyExifOrientation(job.Bitmap, job.Page.Orientation);
        if (hasMask) job.Bitmap.GetAlphaPlane()->StoreToMask(*mask);
    }
}

// A negative index or a missing entry gives offset 0, and the page itself is used.
TTIFFDirectory SubImageOrPage(TTIFFDirectory page, int subIndex) {
    const uint32_t offset = subIndex >= 0 ? TIFFReadIntItem(page, kTagSubIFDs, subIndex) : 0;
    return offset != 0 ? TIFFLoadDirectory(page, offset) : std::move(page);
}

}  // namespace

int ReadTIFFStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, const TiffReadOptions& options) {
    // Lives outside the guarded step, so that the count is still returned when the chosen page
    // proves bad.
    TiffChain chain;
    AbortOnBadData(progress, [&] {
        const int64_t base = options.AtStreamPos ? stream.GetPosition() : 0;
        const std::optional<TiffHeader> header = TIFFReadHeader(stream);
        Require(header.has_value(), "not a TIFF structure");
        if (header->FirstDirectory == 0) return;
        chain = TIFFReadIFD({&stream, header->Order, base}, params.TiffImageIndex, header->FirstDirectory);
        if (!chain.Selected) return;

        const TTIFFDirectory directory = SubImageOrPage(std::move(*chain.Selected), params.TiffSubIndex);
        // Any tile index but -1 makes the page as large as one tile, which also sizes the bitmap
        // and the budget.
        const TTIFFVars page = ReadTIFFVars(directory, params.TiffTileIndex != -1);
        params.SetImageCount(chain.Count);
        DescribeTIFFPage(directory, page, params);
        // So it is in nearly every EXIF block, which is too often for an exception.
        if (!options.ThumbnailMode && (page.ImageWidth < 1 || page.ImageLength < 1)) return progress.Abort();
        if (options.Preview) return;
        // A thumbnail may lack its size, so its budget can't be built on that.
        const PageBudget budget = options.ThumbnailMode ? ThumbnailBudget(directory) : PictureBudget(directory, page);
        ReadPixels({directory, page, bitmap, params, progress, budget}, mask, options);
    });
    return chain.Count;
}

}  // namespace velk
