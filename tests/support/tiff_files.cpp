/*
 * Writes test TIFFs through libtiff and reads files back through it. MakeTiff appends its pages
 * one by one to a scratch file and returns the bytes once it is closed. TiffJudge goes the other
 * way: it stores the given bytes as a file and holds it open for life, and its readers all work on
 * that handle's current page.
 */
#include "support/tiff_files.h"

#include <array>

#include "support/files.h"

namespace velk {
namespace {

void WritePage(TIFF* tiff, TiffPage page) {
    // Insert leaves existing keys alone, so a value in the page's own Tags wins over these
    // defaults.
    page.Tags.insert({{TIFFTAG_IMAGEWIDTH, page.Size.Width},
                      {TIFFTAG_IMAGELENGTH, page.Size.Height},
                      {TIFFTAG_PHOTOMETRIC, page.Photometric},
                      {TIFFTAG_BITSPERSAMPLE, page.Bits},
                      {TIFFTAG_SAMPLESPERPIXEL, page.Samples},
                      {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG}});
    // The map runs in ascending tag number, so compression (259) is set before the higher-numbered
    // tags that only its codec knows.
    for (const auto& [tag, value] : page.Tags) TIFFSetField(tiff, tag, value);
    if (!page.ExtraSamples.empty())
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<int>(page.ExtraSamples.size()), page.ExtraSamples.data());
    // In the 8-bit levels of early writers.
    std::array<uint16_t, 256> red{255, 0}, green{}, blue{0, 255};
    // libtiff reads 1 << Bits entries from each array, so the bit depth must be set by now and be
    // at most 8.
    if (page.Photometric == PHOTOMETRIC_PALETTE)
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    if (page.SetMore) page.SetMore(tiff);
    const auto encode = TIFFIsTiled(tiff) ? TIFFWriteEncodedTile : TIFFWriteEncodedStrip;
    for (uint32_t i = 0; Bytes & block : page.Blocks)
        (page.Raw ? TIFFWriteRawStrip : encode)(tiff, i++, block.data(), std::ssize(block));
    // Also starts an empty directory, so no tags carry over to the next page.
    TIFFWriteDirectory(tiff);
}

}  // namespace

Bytes MakeTiff(const std::vector<TiffPage>& pages, ByteOrder order) {
    const ScratchFolder folder;
    TIFF* tiff = TIFFOpen((folder / "pages.tif").c_str(), order == ByteOrder::Big ? "wb" : "wl");
    for (const TiffPage& page : pages) WritePage(tiff, page);
    TIFFClose(tiff);
    return ReadFile(folder / "pages.tif");
}

TiffJudge::TiffJudge(ByteView file) {
    // It warns of every old-style JPEG page, and of the options for the other fax group.
    TIFFSetWarningHandler(nullptr);
    tiff_ = TIFFOpen(folder_.Write("judged.tif", file).c_str(), "r");
    if (tiff_ == nullptr) throw std::runtime_error("libtiff cannot open the file");
}

TiffJudge::~TiffJudge() { TIFFClose(tiff_); }

int TiffJudge::Tag(uint32_t tag) const {
    uint16_t word = 0;
    int number = 0;
    // libtiff writes through the pointer at the field's own width. The other variable stays 0, so
    // 8 bits per sample gives 8 + 0.
    const bool isShort = TIFFFieldSetGetSize(TIFFFieldWithTag(tiff_, tag)) == sizeof word;
    isShort ? TIFFGetField(tiff_, tag, &word) : TIFFGetField(tiff_, tag, &number);
    return word + number;
}

Bytes TiffJudge::Samples() const {
    Bytes samples;
    Bytes strip(TIFFStripSize(tiff_));
    for (uint32_t i = 0; i < TIFFNumberOfStrips(tiff_); ++i) {
        // The last strip may decode to fewer bytes than the buffer holds, so just size bytes are
        // kept.
        const tmsize_t size = TIFFReadEncodedStrip(tiff_, i, strip.data(), -1);
        if (size < 0) return {};
        samples.insert(samples.end(), strip.begin(), strip.begin() + size);
    }
    return samples;
}

Picture TiffJudge::Pixels() const {
    Picture picture{{Tag(TIFFTAG_IMAGEWIDTH), Tag(TIFFTAG_IMAGELENGTH)}};
    const auto [width, height] = picture.Size;
    std::vector<uint32_t> raster(size_t{1} * width * height);
    if (TIFFReadRGBAImageOriented(tiff_, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) == 0) return {};
    for (const uint32_t pixel : raster)
        picture.Pixels.push_back(MakeRGB(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel)));
    return picture;
}

}  // namespace velk
