#include "modules/imaging/tiff/block_readers.h"

#include "platform/graphics/packed_rows.h"

namespace velk::imaging {
namespace {

// Codecs are fastest on whole strips, but some files keep a whole photograph in one.
constexpr uint64_t kLargestWholeStrip = 16 << 20;
constexpr uint16_t kCodecsThatGiveLines[] = {COMPRESSION_NONE,    COMPRESSION_LZW,           COMPRESSION_PACKBITS,
                                             COMPRESSION_DEFLATE, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_JPEG};

// The chromaticity of D65.
constexpr std::array kScreenWhite = {0.3127F, 0.3290F};

// As libtiff asks of its callers.
constexpr size_t kMessageSize = 1024;

bool ReadsByLine(const PageLayout& page, uint64_t rowBytes) {
    return !page.Tiled && !page.Planar && rowBytes * page.BlockSize.Height > kLargestWholeStrip &&
           std::ranges::find(kCodecsThatGiveLines, page.Compression) != std::end(kCodecsThatGiveLines);
}

// A codec that fails does not tell how far it came, but it began with zeros.
int RowsBeforeZeros(ByteView block, size_t rowBytes) {
    const auto last = std::find_if(block.rbegin(), block.rend(), [](uint8_t byte) { return byte != 0; });
    return static_cast<int>((block.rend() - last) / rowBytes);
}

}  // namespace

SampleReader::SampleReader(const TiffFile& file, const PageLayout& page)
    : tiff_(file.Handle()),
      page_(page),
      rowBytes_(page.Tiled ? TIFFTileRowSize64(tiff_) : TIFFScanlineSize64(tiff_)),
      byLine_(ReadsByLine(page, rowBytes_)),
      planes_(page.Planar ? page.Channels.size() : 1),
      storedRows_(planes_.size()),
      converter_(page) {
    const unsigned bitsPerPixel = page.BitsPerSample * (page.Planar ? 1 : page.SamplesPerPixel);
    Require(rowBytes_ == PackedRowBytes(page.BlockSize.Width, bitsPerPixel), "TIFF rows of an unexpected length");
    for (MemoryBlock& plane : planes_) plane = MemoryBlock::Allocate(rowBytes_ * BlockSize().Height);
}

int SampleReader::Read(TRect area, TBitmap& picture) {
    int rows = area.Height();
    for (size_t i = 0; i < planes_.size() && rows > 0; ++i)
        rows = std::min(rows, ReadPlane(area, page_.Channels[i], planes_[i].Span()));
    for (int y = 0; y < rows; ++y) {
        for (size_t i = 0; i < planes_.size(); ++i)
            storedRows_[i] = planes_[i].Span().subspan(y * rowBytes_, rowBytes_);
        converter_.Convert(storedRows_, picture.Row(area.Top + y).subspan(area.Left, area.Width()));
    }
    return rows;
}

int SampleReader::ReadPlane(TRect area, uint16_t sample, ByteSpan block) {
    // Some codecs also report success for a block that they filled only in part.
    std::ranges::fill(block, 0);
    const auto size = static_cast<tmsize_t>(block.size());
    tmsize_t result = 0;
    if (byLine_)
        result = TIFFReadScanline(tiff_, block.data(), area.Top, sample);
    else if (page_.Tiled)
        result = TIFFReadEncodedTile(tiff_, TIFFComputeTile(tiff_, area.Left, area.Top, 0, sample), block.data(), size);
    else
        result = TIFFReadEncodedStrip(tiff_, TIFFComputeStrip(tiff_, area.Top, sample), block.data(), size);
    return result > 0 ? area.Height() : RowsBeforeZeros(block, rowBytes_);
}

RgbaReader::RgbaReader(const TiffFile& file, const PageLayout& page)
    : bandSize_{page.Size.Width, std::min(page.BlockSize.Height, page.Size.Height)},
      band_(MemoryBlock::Allocate(sizeof(uint32_t) * bandSize_.Width * bandSize_.Height)) {
    // libtiff does not adapt CIELab to the screen's white, so by its usual white point paper would come out cream.
    TIFFSetField(file.Handle(), TIFFTAG_WHITEPOINT, kScreenWhite.data());
    std::array<char, kMessageSize> reason{};
    Require(TIFFRGBAImageBegin(&image_, file.Handle(), /*stop on error*/ 1, reason.data()) == 1,
            "unknown TIFF colours");
    // Rows as they are stored: libtiff would flip each band by itself, and it cannot transpose.
    image_.orientation = image_.req_orientation = ORIENTATION_TOPLEFT;
}

int RgbaReader::Read(TRect area, TBitmap& picture) {
    const std::span<uint32_t> band = ViewAs<uint32_t>(band_.Span());
    image_.row_offset = area.Top;
    if (TIFFRGBAImageGet(&image_, band.data(), area.Width(), area.Height()) != 1) return 0;
    const size_t width = area.Width();
    for (int y = 0; y < area.Height(); ++y) {
        std::ranges::transform(band.subspan(y * width, width), picture.Row(area.Top + y).begin(), [](uint32_t pixel) {
            return MakeRGB(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel));
        });
    }
    return area.Height();
}

}  // namespace velk::imaging
