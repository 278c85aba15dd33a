/*
 * Writes one page, either as the start of a new file or into the chain of an existing one.
 * WriteTIFFStream plans the picture, finds the link to change, and lets the Add functions collect
 * entries in a TiffEntryList while the pixel data goes out through the same buffered stream. The
 * directory follows the data, and the link to it is set last. Without a bitmap the page holds a
 * description and no picture. AddDescription has to run first, because AddLayout removes entries
 * that may have come with the EXIF data.
 */
#include "codecs/tiff/tiff_writer.h"

#include <unordered_set>

#include "codecs/tiff/writing/exif_directories.h"
#include "codecs/tiff/writing/strips.h"
#include "core/metadata/icc_profile.h"
#include "core/streams/buffered_streams.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr uint32_t kPositionDenominator = 10000;
// Spreads a byte over the full 16 bits: 255 * 257 = 65535. Shifting right by 8 gives the byte
// back, as TIFFReadColorMap does.
constexpr int kByteToWord = 257;

// Where a new page joins the chain of directories.
struct Link {
    int64_t Position = 0;
    uint32_t NextDirectory = 0;
    int PageCount = 1;
};

// Little-endian on any processor, which suits FindLink as it has turned other files away.
template <std::integral T>
T ReadNumber(TStream& stream) {
    std::array<uint8_t, sizeof(T)> bytes{};
    stream.ReadBuffer(bytes);
    return Load<T>(bytes.data(), ByteOrder::Little);
}

Link StartFile(TStream& stream) {
    // The first link is 0 for now, so the file has no pages until WriteTIFFStream fills it in. In
    // a stream that starts at 0, the header ends at 8 and the link is at 4.
    stream.WriteBuffer(ByteWriter().Text(kTiffLittleEndian).U16LE(kTiffMagic).U32LE(0).View());
    return {.Position = stream.GetPosition() - int64_t{sizeof(uint32_t)}};
}

// Stricter than the reader's walk: a page must not be hung on a broken chain.
Link FindLink(TStream& stream, int pageIndex) {
    // Reads just the part before the first link, which the loop expects to find next.
    Require(StartsWith(stream.ReadAtMost(kTiffHeaderSize - sizeof(uint32_t)), kTiffLittleEndian),
            "not a little-endian TIFF file");
    Link link;
    std::unordered_set<uint32_t> visited;
    // Takes the link that leads to the wanted page. With pages A, B, C and index 1, that is the
    // link in A, so the new page comes between A and B. An index past the end leaves the last
    // link, which appends, and a negative one counts as 0. The walk still goes on to the end, to
    // count the pages (here 3 + 1 = 4) and to find circles.
    for (int index = 0;; ++index, ++link.PageCount) {
        const int64_t position = stream.GetPosition();
        const auto next = ReadNumber<uint32_t>(stream);
        if (index <= std::max(pageIndex, 0)) {
            link.Position = position;
            link.NextDirectory = next;
        }
        if (next == 0) break;
        Require(visited.insert(next).second, "the pages form a circle");
        stream.SetPosition(next);
        // Skips the entries, behind which the next link stands.
        stream.Seek(static_cast<int64_t>(ReadNumber<uint16_t>(stream) * kTiffEntrySize), SeekOrigin::Current);
    }
    // New data goes behind everything in the file, so that of the old bytes just the link is
    // overwritten.
    stream.Seek(0, SeekOrigin::End);
    return link;
}

// A page without pixels is the EXIF block of a JPEG file.
void AddDescription(TiffEntryList& page, const TImageParams& params, bool hasPixels) {
    // With EXIF data at hand, TIFFWriteEXIF takes the place of the few entries below.
    if (params.ExifHasData)
        return TIFFWriteEXIF(page, params, hasPixels ? ExifSizeType::Long : ExifSizeType::ShortWhereItFits);
    TIFFAddASCII(page, kTagImageDescription, params.TiffImageDescription);
    TIFFAddRational(page, kTagXResolution, {params.DpiX});
    TIFFAddRational(page, kTagYResolution, {params.DpiY});
    TIFFAddShort(page, kTagResolutionUnit, kResolutionPerInch);
}

void AddLayout(TiffEntryList& page, const TiffPagePlan& plan) {
    TIFFAddLong(page, kTagImageWidth, plan.Image().GetWidth());
    TIFFAddLong(page, kTagImageLength, plan.Image().GetHeight());
    // One value for each sample, so 24-bit color gives 8, 8, 8, the form that
    // TIFFReadBitsPerSample checks.
    TIFFAddShorts(page, kTagBitsPerSample, std::vector(plan.Samples, plan.BitsPerSample));
    TIFFAddShort(page, kTagCompression, static_cast<int>(plan.Compression));
    TIFFAddShort(page, kTagPhotometric, static_cast<int>(plan.Kind));
    TIFFAddShort(page, kTagSamplesPerPixel, plan.Samples);
    if (plan.WithAlpha) TIFFAddShort(page, kTagExtraSamples, kUnassociatedAlpha);
    if (plan.Predictor != kPredictorNone) TIFFAddShort(page, kTagPredictor, plan.Predictor);
    if (plan.Kind != PhotometricCode::YCbCr) return;
    // Readers would decode with these, but they tell of the picture that the EXIF data came from, and are mostly zero.
    page.Remove(kTagYCbCrCoefficients);
    page.Remove(kTagReferenceBlackWhite);
}

void AddFaxOptions(TiffEntryList& page, const TiffPagePlan& plan) {
    TIFFAddShort(page, kTagFillOrder, plan.FillOrder);
    TIFFAddShort(page, kTagPlanarConfig, kPlanarChunky);
    TIFFAddShort(page, kTagCleanFaxData, 0);
    // The T4 and T6 options don't concern this coding.
    if (plan.Compression == CompressionCode::ModifiedHuffman) return;
    const bool twoDimensional = plan.Params.TiffCompression == TTiffCompression::Group3TwoDimensional;
    TIFFAddLong(page, kTagT4Options, twoDimensional ? kT4TwoDimensional : 0);
    TIFFAddLong(page, kTagT6Options, 0);
}

void AddPlaceInDocument(TiffEntryList& page, const TImageParams& params) {
    TIFFAddASCII(page, kTagPageName, params.TiffPageName);
    // A position of 0 is left out, and 3 is stored as 30000/10000. The product is taken in 64
    // bits, since a position of 300000 would already overflow an int.
    for (const auto& [tag, position] : {std::pair(kTagXPosition, params.TiffXPos), {kTagYPosition, params.TiffYPos}})
        if (position != 0) TIFFAddRational(page, tag, {int64_t{position} * kPositionDenominator, kPositionDenominator});
    TIFFAddLong(page, kTagNewSubfileType, 0);
    if (params.TiffPageNumber >= 0 || params.TiffPageCount >= 0)
        TIFFAddShorts(page, kTagPageNumber, {params.TiffPageNumber, params.TiffPageCount});
}

// Goes channel by channel, not color by color: 256 colors give 256 reds, then the greens, then the
// blues, 768 values in all.
void AddColorMap(TiffEntryList& page, std::span<const Bgr> palette) {
    std::vector<int> levels;
    for (const auto channel : {&Bgr::R, &Bgr::G, &Bgr::B})
        for (const Bgr& color : palette) levels.push_back(color.*channel * kByteToWord);
    TIFFAddShorts(page, kTagColorMap, levels);
}

// Names the color model that goes to TIFFAddICC with the profile. Palette and YCbCr pages count as
// RGB here.
std::string_view IccModelOf(PhotometricCode kind) {
    switch (kind) {
        case PhotometricCode::WhiteIsZero:
        case PhotometricCode::BlackIsZero: return kIccGray;
        case PhotometricCode::Cmyk: return kIccCmyk;
        default: return kIccRgb;
    }
}

void AddPicture(TiffEntryList& page, const TiffPagePlan& plan, TProgressRecord& progress) {
    const TImageParams& params = plan.Params;
    AddLayout(page, plan);
    TIFFAddASCII(page, kTagDocumentName, params.TiffDocumentName);
    if (plan.IsFax()) AddFaxOptions(page, plan);
    (plan.Compression == CompressionCode::OldJpeg ? TIFFWriteOldJpeg : TIFFWriteStrips)(page, plan, progress);
    // Leaves the list incomplete, which does no harm as WriteTIFFStream then writes no directory.
    if (progress.Aborted()) return;
    AddPlaceInDocument(page, params);
    TIFFAddIPTC(page, params.IptcInfo);
    TIFFAddXMP(page, params.XmpPacket);
    TIFFAddICC(page, params.InputICC.get(), IccModelOf(plan.Kind));
    if (plan.Kind == PhotometricCode::Palette) AddColorMap(page, plan.Palette);
}

}  // namespace

int WriteTIFFStream(TStream& stream, TiffWriteMode mode, const TImageContainer* bitmap, TImageParams& params,
                    TProgressRecord& progress) {
    int pageCount = 0;
    AbortOnFailedWrite(progress, [&] {
        std::optional<TiffPagePlan> plan;
        // Planned before StartFile writes anything, so a picture that can't be planned leaves the
        // stream untouched.
        if (bitmap != nullptr) plan.emplace(*bitmap, params);
        const Link link = mode == TiffWriteMode::Insert ? FindLink(stream, params.TiffImageIndex) : StartFile(stream);

        TBufferedWriteStream buffered(stream, kWriteBufferSize);
        TiffEntryList page(buffered);
        AddDescription(page, params, plan.has_value());
        if (plan) AddPicture(page, *plan, progress);
        if (progress.Aborted()) return;
        const uint32_t directory = page.WriteDirectory(link.NextDirectory);
        // The link is written to the stream itself, so the buffer must be empty before the
        // position moves.
        buffered.Flush();

        // The link comes last, so that a file keeps its pages when an insertion fails.
        const auto backToEnd = KeepPosition(stream);
        stream.SetPosition(link.Position);
        stream.WriteBuffer(ByteWriter().U32LE(directory).View());
        // Set last, so a write that fails or is aborted returns 0.
        pageCount = link.PageCount;
    });
    return pageCount;
}

}  // namespace velk
