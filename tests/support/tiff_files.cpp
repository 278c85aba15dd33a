#include "support/tiff_files.h"

#include <array>

#include "support/files.h"

namespace velk {
namespace {

void WritePage(TIFF* tiff, TiffPage page) {
    page.Tags.insert({{TIFFTAG_IMAGEWIDTH, page.Size.Width},
                      {TIFFTAG_IMAGELENGTH, page.Size.Height},
                      {TIFFTAG_PHOTOMETRIC, page.Photometric},
                      {TIFFTAG_BITSPERSAMPLE, page.Bits},
                      {TIFFTAG_SAMPLESPERPIXEL, page.Samples},
                      {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG}});
    for (const auto& [tag, value] : page.Tags) TIFFSetField(tiff, tag, value);
    if (!page.ExtraSamples.empty())
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<int>(page.ExtraSamples.size()), page.ExtraSamples.data());
    // In the 8-bit levels of early writers.
    std::array<uint16_t, 256> red{255, 0}, green{}, blue{0, 255};
    if (page.Photometric == PHOTOMETRIC_PALETTE)
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    if (page.SetMore) page.SetMore(tiff);
    const auto encode = TIFFIsTiled(tiff) ? TIFFWriteEncodedTile : TIFFWriteEncodedStrip;
    for (uint32_t i = 0; Bytes & block : page.Blocks)
        (page.Raw ? TIFFWriteRawStrip : encode)(tiff, i++, block.data(), std::ssize(block));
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

}  // namespace velk
