#include "modules/imaging/tiff/tiff_pages.h"

#include "modules/imaging/tiff/block_readers.h"
#include "platform/formats/signatures.h"
#include "platform/graphics/orientation.h"

namespace velk::imaging {
namespace {

// A header can claim millions of tiny blocks that have no data, and each failure takes its time.
constexpr int kMostLostBlocks = 1 << 16;

TBitmap ReadBlocks(TSize size, auto&& reader) {
    TBitmap picture;
    picture.AllocateForOverwrite(size, pf24bit);
    const TSize block = reader.BlockSize();
    bool gotPixels = false;
    int lostBlocks = 0;
    for (TRect area; area.Bottom < size.Height;) {
        area = {0, area.Bottom, 0, area.Bottom + std::min(block.Height, size.Height - area.Bottom)};
        while (area.Right < size.Width) {
            area.Left = area.Right;
            area.Right += std::min(block.Width, size.Width - area.Left);
            const int rows = reader.Read(area, picture);
            gotPixels |= rows > 0;
            Require(rows > 0 || ++lostBlocks < kMostLostBlocks, "TIFF page without most of its data");
            for (int y = area.Top + rows; y < area.Bottom; ++y)
                std::ranges::fill(picture.Row(y).subspan(area.Left, area.Width()), kWhite);
        }
    }
    Require(gotPixels, "TIFF page without pixels");
    return picture;
}

}  // namespace

// Either byte order, with 32-bit or with 64-bit offsets.
bool IsTiff(ByteView head) {
    const std::optional<TiffSignature> signature = ReadTiffSignature(head);
    return signature && (signature->Magic == kTiffMagic || signature->Magic == kBigTiffMagic);
}

int CountTiffPages(TStream& stream) {
    const TiffFile file(stream);
    // The first page is there even when the link behind it is cut off.
    return std::max(static_cast<int>(TIFFNumberOfDirectories(file.Handle())), 1);
}

TBitmap LoadTiffPage(TStream& stream, int index) {
    const TiffFile file(stream);
    Require(index == 0 || (index > 0 && TIFFSetDirectory(file.Handle(), index) == 1), "no such TIFF page");
    const PageLayout page = PreparePage(file);
    TBitmap picture = page.Model == ColorModel::Other ? ReadBlocks(page.Size, RgbaReader(file, page))
                                                      : ReadBlocks(page.Size, SampleReader(file, page));
    Reorient(picture, OrientationFromTag(file.Short(TIFFTAG_ORIENTATION)));
    return picture;
}

}  // namespace velk::imaging
