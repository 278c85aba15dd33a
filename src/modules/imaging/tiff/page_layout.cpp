/*
 * Reads the tags of a TIFF page into a PageLayout and refuses pages that are malformed or would
 * cost too much for the size of their file. PreparePage fills the layout step by step, and the
 * helpers rely on fields set before them: block size, then photometric and colour model, then
 * channels and colours. The cost checks come last, when these are known. Colours with no direct
 * model become ColorModel::Other, whose channels stay undescribed.
 */
#include "modules/imaging/tiff/page_layout.h"

#include <cmath>
#include <numeric>

#include "platform/base/byte_reader.h"
#include "platform/graphics/dib_section.h"
#include "platform/jpeg/jpeg_cost.h"

namespace velk::imaging {
namespace {

// Keeps the buffers of one row small beside the picture.
constexpr uint32_t kLongestSide = 1 << 24;
constexpr unsigned kMostBitsPerSample = 16;
// Four single bytes, then width and height of four bytes each.
constexpr size_t kJbigSizeFields = 12;

// What a page may cost. Blank scans compress almost to nothing, so much comes free; beyond that, a megabyte of file
// pays for a few seconds and some of the 4 GiB that a load may take at most.
struct Allowance {
    // Counted in whatever the caller weighs: pixels for one allowance, bytes of samples for the
    // other.
    double Free, PerFileByte;
    bool Covers(double amount, const TiffFile& file) const {
        // A build for smaller pictures gives less away as well.
        return amount <= std::min(Free, 2.0 * kMaxPictureBytes) + PerFileByte * static_cast<double>(file.Size());
    }
};
// With the free part in full, a file of 1,000,000 bytes may hold 3e8 + 256e6 = 5.56e8 pixels.
constexpr Allowance kPixelAllowance = {3e8, 256};
constexpr Allowance kSampleAllowance = {4e8, 768};
constexpr double kCostOfRgbaReader = 4;

// Besides keeping the cast to int in range, this rules out the zero block sides by which
// WeighAgainstFile would divide.
int Side(uint32_t length) {
    Require(length > 0 && length <= kLongestSide, "TIFF size out of range");
    return static_cast<int>(length);
}

TSize BlockSizeOf(const TiffFile& file, const PageLayout& page) {
    if (page.Tiled) return {Side(file.Long(TIFFTAG_TILEWIDTH)), Side(file.Long(TIFFTAG_TILELENGTH))};
    // The standard's default for rows per strip is 2^32 - 1, meaning a single strip. Cutting it to
    // the page's height comes first, or Side would refuse it.
    return {page.Size.Width, Side(std::min<uint32_t>(file.Long(TIFFTAG_ROWSPERSTRIP), page.Size.Height))};
}

uint16_t PhotometricOf(const TiffFile& file, const PageLayout& page) {
    const bool fax = page.Compression == COMPRESSION_CCITTRLE || page.Compression == COMPRESSION_CCITTRLEW ||
                     page.Compression == COMPRESSION_CCITTFAX3 || page.Compression == COMPRESSION_CCITTFAX4;
    // Fax data without a photometric tag is taken to have white as 0, other gray data black.
    const uint16_t usualGray = fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
    const uint16_t photometric =
        file.Find<uint16_t>(TIFFTAG_PHOTOMETRIC).value_or(page.SamplesPerPixel >= 3 ? PHOTOMETRIC_RGB : usualGray);
    if (photometric != PHOTOMETRIC_YCBCR) return photometric;
    // A single sample can only be the luma, which is a gray level already.
    if (page.SamplesPerPixel == 1) return PHOTOMETRIC_MINISBLACK;
    // Success changes the state of the file handle: from here on the JPEG codec delivers RGB. It
    // needs all components together for that, so separate planes stay YCbCr.
    const bool codecGivesRgb = page.Compression == COMPRESSION_JPEG && !page.Planar &&
                               TIFFSetField(file.Handle(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) == 1;
    return codecGivesRgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_YCBCR;
}

ColorModel ModelOf(uint16_t photometric) {
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
        // Gray is a palette too: ColorsOf makes a ramp for it, so both share one path.
        case PHOTOMETRIC_PALETTE: return ColorModel::Indexed;
        case PHOTOMETRIC_RGB: return ColorModel::Rgb;
        case PHOTOMETRIC_SEPARATED: return ColorModel::Cmyk;
        default: return ColorModel::Other;
    }
}

ColorTable ReadPalette(const TiffFile& file, unsigned bits) {
    const uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    // The limit of 8 bits keeps the table within 256 entries. The three arrays belong to libtiff
    // and must not be freed.
    Require(bits <= 8 && TIFFGetField(file.Handle(), TIFFTAG_COLORMAP, &red, &green, &blue) == 1, "no TIFF palette");
    const size_t count = size_t{1} << bits;
    // The levels should have 16 bits, but early writers stored 8.
    unsigned allLevels = 0;
    // The combined bits exceed 255 exactly when some level does. A single level of 0x8000 makes
    // all of them shift by 8, and becomes 0x80 itself; a table that stays within 0xFF is taken as
    // it is.
    for (size_t i = 0; i < count; ++i) allLevels |= red[i] | green[i] | blue[i];
    const int shift = allLevels > UINT8_MAX ? 8 : 0;
    ColorTable colors{};
    for (size_t i = 0; i < count; ++i) colors[i] = MakeRGB(red[i] >> shift, green[i] >> shift, blue[i] >> shift);
    return colors;
}

ColorTable ColorsOf(const TiffFile& file, uint16_t photometric, unsigned bits) {
    if (photometric == PHOTOMETRIC_PALETTE) return ReadPalette(file, bits);
    // Gray of more than 8 bits gets the same 256 levels as gray of 8; 1 bit gets two and 4 bits
    // get 16.
    const int count = 1 << std::min(bits, 8u);
    ColorTable grays = GrayRamp(count);
    // Only the used part turns round, so that index 0 becomes the lightest entry.
    if (photometric == PHOTOMETRIC_MINISWHITE) std::reverse(grays.begin(), grays.begin() + count);
    return grays;
}

// An extra sample of no stated meaning is a saved selection or a spot colour, not transparency.
void AddAlphaChannel(const TiffFile& file, uint16_t photometric, PageLayout& page) {
    uint16_t count = 0;
    const uint16_t* meanings = nullptr;
    if (TIFFGetField(file.Handle(), TIFFTAG_EXTRASAMPLES, &count, &meanings) != 1) return;
    // A count above the samples of a pixel would make the subtraction below wrap around.
    const std::span extras(meanings, std::min<size_t>(count, page.SamplesPerPixel));
    const auto alpha = std::ranges::find_if(extras, [](uint16_t meaning) {
        return meaning == EXTRASAMPLE_ASSOCALPHA || meaning == EXTRASAMPLE_UNASSALPHA;
    });
    // Extra samples are the last of each pixel. With 5 samples, 2 of them extra and the second one
    // alpha, this gives 5 - 1 = 4, counted from 0.
    const size_t sample = page.SamplesPerPixel - (extras.end() - alpha);
    // An extra sample that overlaps the colours is ignored: RGB with 3 samples and 1 extra gives
    // 2, which is blue. Channels must therefore hold the colours by now.
    if (alpha == extras.end() || sample < page.Channels.size()) return;

    // A palette index cannot have been multiplied by alpha, so its alpha counts as straight.
    const bool associated = *alpha == EXTRASAMPLE_ASSOCALPHA && photometric != PHOTOMETRIC_PALETTE;
    // Ink that has been multiplied by its alpha already lies on white.
    if (associated && (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_SEPARATED)) return;
    page.Alpha = associated ? AlphaKind::Premultiplied : AlphaKind::Straight;
    page.Channels.push_back(static_cast<uint16_t>(sample));
}

void DescribeSamples(const TiffFile& file, uint16_t photometric, PageLayout& page) {
    const uint16_t format = file.Short(TIFFTAG_SAMPLEFORMAT);
    Require(format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_INT || format == SAMPLEFORMAT_VOID,
            "TIFF samples are not whole numbers");
    Require(page.BitsPerSample >= 1 && page.BitsPerSample <= kMostBitsPerSample, "unknown TIFF depth");
    Require(page.Model != ColorModel::Cmyk || file.Short(TIFFTAG_INKSET) == INKSET_CMYK, "unknown TIFF inks");

    if (page.Model == ColorModel::Indexed) {
        page.Colors = ColorsOf(file, photometric, page.BitsPerSample);
        // Further samples beside the index or gray level are left out, unless AddAlphaChannel
        // finds alpha among them.
        page.Channels.resize(1);
    } else {
        page.Channels.resize(page.Model == ColorModel::Rgb ? 3 : 4);
    }
    // Colours are the first samples of a pixel, in order; alpha, if any, is appended after them.
    std::iota(page.Channels.begin(), page.Channels.end(), 0);
    Require(page.Channels.size() <= page.SamplesPerPixel, "too few TIFF samples");
    AddAlphaChannel(file, photometric, page);
}

void WeighAgainstFile(const TiffFile& file, const PageLayout& page) {
    // Tiles are stored in full even where they reach past the page: a width of 1000 in tiles of
    // 256 counts as 1024. The last strip is not padded, so strips count the real height.
    const auto inWholeBlocks = [](double length, double block) { return std::ceil(length / block) * block; };
    const double pixels = inWholeBlocks(page.Size.Width, page.BlockSize.Width) *
                          (page.Tiled ? inWholeBlocks(page.Size.Height, page.BlockSize.Height) : page.Size.Height);
    // Bytes, with each sample rounded up: 1 bit counts as 1 byte and 12 bits as 2. Doubles hold
    // the product where 64-bit integers could overflow, as two sides of 2^24 already make 2^48
    // pixels.
    const double samples = pixels * page.SamplesPerPixel * std::ceil(page.BitsPerSample / 8.0);
    Require(kPixelAllowance.Covers(pixels, file) &&
                kSampleAllowance.Covers(page.Model == ColorModel::Other ? samples * kCostOfRgbaReader : samples, file),
            "TIFF page larger than its data");
}

// JBIG data states a size of its own, and its decoder ends the process when it cannot allocate that.
void CheckJbigHeader(const TiffFile& file, const PageLayout& page) {
    // With one strip, the single header checked here speaks for the whole page.
    Require(!page.Tiled && TIFFNumberOfStrips(file.Handle()) == 1, "JBIG data in several pieces");
    std::array<uint8_t, kJbigSizeFields> head{};
    Require(TIFFReadRawStrip(file.Handle(), 0, head.data(), head.size()) == std::ssize(head), "JBIG data ends early");
    if (file.Short(TIFFTAG_FILLORDER) == FILLORDER_MSB2LSB) TIFFReverseBits(head.data(), head.size());
    ByteReader in(head);
    // Braces evaluate their items from left to right, so the reads follow the order of the header.
    // The 64-bit sizes hold any unsigned 32-bit value without turning negative.
    const struct {
        uint8_t FirstLayer, LastLayer, Planes, Reserved;
        int64_t Width, Height;
    } header = {in.U8(), in.U8(), in.U8(), in.U8(), in.U32BE(), in.U32BE()};
    Require(header.Planes == 1 && header.Width == page.Size.Width && header.Height == page.Size.Height,
            "JBIG data of another size than its page");
}

// libtiff limits the scans and the memory of each block, but not their sum, nor what arithmetic coding takes.
void WeighJpegBlocks(const TiffFile& file, const PageLayout& page) {
    const uint32_t count = page.Tiled ? TIFFNumberOfTiles(file.Handle()) : TIFFNumberOfStrips(file.Handle());
    uint64_t cost = 0;
    for (uint32_t block = 0; block < count; ++block) {
        cost += JpegCost(file.StoredBlock(block));
        // Checked after each block, so that a page of very many blocks is refused as soon as the
        // sum passes the limit, not after all have been read.
        Require(cost <= JpegAllowance(file.Size()), "JPEG data costs too much");
    }
}

}  // namespace

PageLayout PreparePage(const TiffFile& file) {
    PageLayout page{.Size = {Side(file.Long(TIFFTAG_IMAGEWIDTH)), Side(file.Long(TIFFTAG_IMAGELENGTH))},
                    .Tiled = TIFFIsTiled(file.Handle()) != 0,
                    .Planar = file.Short(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE,
                    .Compression = file.Short(TIFFTAG_COMPRESSION),
                    .BitsPerSample = file.Short(TIFFTAG_BITSPERSAMPLE),
                    .SamplesPerPixel = file.Short(TIFFTAG_SAMPLESPERPIXEL)};
    // Comes before PhotometricOf, which may set an option of the codec.
    Require(TIFFIsCODECConfigured(page.Compression) == 1, "unknown TIFF compression");
    page.BlockSize = BlockSizeOf(file, page);
    const uint16_t photometric = PhotometricOf(file, page);
    page.Model = ModelOf(photometric);
    // For other models the depth and sample format stay unchecked here, and no channels are
    // listed.
    if (page.Model != ColorModel::Other) DescribeSamples(file, photometric, page);
    // Plain arithmetic on the tags goes first; the two checks after it have to read stored data
    // from the file.
    WeighAgainstFile(file, page);
    if (page.Compression == COMPRESSION_JBIG) CheckJbigHeader(file, page);
    if (page.Compression == COMPRESSION_JPEG) WeighJpegBlocks(file, page);
    return page;
}

}  // namespace velk::imaging
