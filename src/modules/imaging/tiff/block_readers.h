#pragma once

#include "modules/imaging/tiff/row_converter.h"
#include "platform/graphics/bitmap.h"

// The two ways from a page's strips or tiles to the picture. Each tells the size of the blocks that it works in, and
// its Read decodes one of them, given by its area inside the picture, and tells how many of its rows it got.
namespace velk::imaging {

// Converts the samples as they come out of the codec.
class SampleReader {
public:
    SampleReader(const TiffFile& file, const PageLayout& page);

    TSize BlockSize() const { return byLine_ ? TSize{page_.Size.Width, 1} : page_.BlockSize; }
    int Read(TRect area, TBitmap& picture);

private:
    int ReadPlane(TRect area, uint16_t sample, ByteSpan block);

    TIFF* tiff_;
    const PageLayout& page_;
    size_t rowBytes_;
    bool byLine_;
    std::vector<MemoryBlock> planes_;
    std::vector<ByteView> storedRows_;
    RowConverter converter_;
};

// Leaves the colours to libtiff, a band of the page at a time.
class RgbaReader {
public:
    RgbaReader(const TiffFile& file, const PageLayout& page);
    RgbaReader(const RgbaReader&) = delete;
    RgbaReader& operator=(const RgbaReader&) = delete;
    ~RgbaReader() { TIFFRGBAImageEnd(&image_); }

    TSize BlockSize() const { return bandSize_; }
    int Read(TRect area, TBitmap& picture);

private:
    TSize bandSize_;
    MemoryBlock band_;
    TIFFRGBAImage image_{};
};

}  // namespace velk::imaging
