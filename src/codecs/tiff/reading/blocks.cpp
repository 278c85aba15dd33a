/*
 * Decodes the strips or tiles of a page into the job's bitmap and mask. Both public functions work
 * out the corner and coded range of each block and hand it to ReadBlock, which sends JPEG data one
 * way and the rest to TIFFPlaceRows. There a row goes through decoder, plane interleaving, byte
 * swap, predictor and sample layout, in that order, since each step needs the form that the one
 * before leaves. The job carries budget, progress and abort state from block to block.
 */
#include "codecs/tiff/reading/blocks.h"

#include "codecs/tiff/reading/jpeg_blocks.h"
#include "codecs/tiff/reading/row_decoders.h"
#include "codecs/tiff/reading/sample_layouts.h"

namespace velk {
namespace {

constexpr int kMaxPlanes = 10;
constexpr uint64_t kMaxRowBytes = 1 << 28;

using Planes = std::vector<std::unique_ptr<TiffStripDecoder>>;

// A single sample is stored alike either way.
int PlaneCountOf(const TTIFFVars& page) {
    if (page.PlanarConfig == kPlanarChunky || page.SamplesPerPixel == 1) return 1;
    const bool isRgb = page.Photometric == PhotometricCode::Rgb && page.SamplesPerPixel == 3;
    const bool isCmyk = page.Photometric == PhotometricCode::Cmyk && page.SamplesPerPixel > 3;
    // TIFFDecodeRow interleaves single bytes, hence the 8 bits, and ReadBlock gives the JPEG path
    // the first range only, hence no JPEG in planes.
    Require(page.PlanarConfig == kPlanarSeparate && page.BitsPerSample == 8 && (isRgb || isCmyk) &&
                page.SamplesPerPixel <= kMaxPlanes && page.Compression != CompressionCode::Jpeg,
            "unknown layout of TIFF planes");
    return page.SamplesPerPixel;
}

// The predictor stored each sample as the difference from the same channel one pixel to the left.
// With 3 samples, 10 20 30 1 2 3 becomes 10 20 30 11 22 33. Sums wrap at the sample's width, so
// 250 + 10 gives 4 in 8 bits.
template <class Sample>
void AddUp(ByteSpan row, size_t samplesPerPixel) {
    const auto samples = ViewAs<Sample>(row);
    for (size_t i = samplesPerPixel; i < samples.size(); ++i) samples[i] += samples[i - samplesPerPixel];
}

void TIFFUndoPredictor(const TTIFFVars& page, ByteSpan row) {
    const bool applies = page.Compression == CompressionCode::Lzw || page.Compression == CompressionCode::Deflate ||
                         page.Compression == CompressionCode::AdobeDeflate;
    if (page.Predictor != kPredictorHorizontal || !applies) return;
    if (page.BitsPerSample == 8) AddUp<uint8_t>(row, page.SamplesPerPixel);
    if (page.BitsPerSample == 16) AddUp<uint16_t>(row, page.SamplesPerPixel);
}

// Interleaves separate planes, so that all that follows knows one layout only.
bool TIFFDecodeRow(const Planes& planes, ByteSpan row, ByteSpan planeRow) {
    if (planes.size() == 1) return planes[0]->DecodeRow(row);
    for (size_t plane = 0; plane < planes.size(); ++plane) {
        if (!planes[plane]->DecodeRow(planeRow)) return false;
        // With 3 planes, pixel 2 of plane 1 goes to byte 2 * 3 + 1 = 7.
        for (size_t x = 0; x < planeRow.size(); ++x) row[x * planes.size() + plane] = planeRow[x];
    }
    return true;
}

void TIFFPlaceRows(PageJob& job, TiffBlock block, std::span<const CodedRange> ranges) {
    const TTIFFVars& page = job.Page;
    const SampleLayout* layout = SampleLayoutOf(page);
    Require(layout != nullptr, "unknown layout of TIFF samples");
    const uint64_t rowBytes = DecodedRowBytes(page, block.Size.Width);
    // Checked before the buffer is allocated. It also keeps the product below from wrapping: 2^28
    // bytes times an int height stays under 2^59.
    Require(rowBytes <= kMaxRowBytes, "TIFF rows too long");
    job.Budget.DecodedBytes.Spend(rowBytes * block.Size.Height);

    Planes planes;
    for (const CodedRange range : ranges) planes.push_back(MakeRowDecoder(job, range, block.Size.Width));
    Bytes samples(rowBytes);
    Bytes planeRow(planes.size() > 1 ? block.Size.Width : 0);
    const size_t left = block.Corner.X;
    // Decoders need the full tile width, but what lies beyond the right edge is dropped: in a
    // picture 600 wide, the tile of 256 at column 512 places 88 pixels.
    const size_t count = std::min<size_t>(block.Size.Width, page.ImageWidth - left);
    for (int y = block.Corner.Y; y < block.Corner.Y + block.Size.Height; ++y) {
        if (!TIFFDecodeRow(planes, samples, planeRow)) return;
        // Must come before the predictor, which adds whole words.
        if (page.BitsPerSample == 16 && page.Order != kNativeOrder)
            for (uint16_t& word : ViewAs<uint16_t>(ByteSpan(samples))) word = SwapBytes(word);
        TIFFUndoPredictor(page, samples);
        layout->Place({.Page = page,
                       .Samples = samples,
                       .Count = count,
                       .Format = job.Bitmap.GetPixelFormat(),
                       .Target = job.Bitmap.GetScanLine(y).subspan(left * job.Bitmap.GetBitsPerPixel() / 8),
                       .Alpha = job.Mask != nullptr ? job.Mask->GetRow(y).subspan(left) : ByteSpan()});
        job.HasPixels = true;
        if (!job.Progress.Advance()) return;
    }
}

void ReadBlock(PageJob& job, TiffBlock block, std::span<const CodedRange> ranges) {
    // The last block is cut at the bottom: 100 rows in strips of 40 give 40, 40 and 20.
    block.Size.Height = std::min(block.Size.Height, job.Page.ImageLength - block.Corner.Y);
    if (job.Page.Compression != CompressionCode::Jpeg) return TIFFPlaceRows(job, block, ranges);
    TIFFPlaceJpegBlock(job, block, job.ReadCoded(ranges[0].Offset, ranges[0].Count));
}

}  // namespace

void TIFFReadStrips(PageJob& job) {
    const TTIFFVars& page = job.Page;
    std::vector<CodedRange> ranges(PlaneCountOf(page));
    // Offsets are listed plane after plane. With 12 offsets and 3 planes there are 4 per plane,
    // and strip 1 takes items 1, 5 and 9.
    const size_t perPlane = page.StripOffsets.size() / ranges.size();
    // Bounded by the list as well as by the height, so a short list ends the picture early and
    // surplus offsets are ignored.
    const size_t count = std::min<size_t>(perPlane, DivideRoundingUp(page.ImageLength, page.RowsPerStrip));
    job.Progress.Start(page.ImageLength);
    for (size_t strip = 0; strip < count && !job.Progress.Aborted(); ++strip) {
        for (size_t plane = 0, index = strip; plane < ranges.size(); ++plane, index += perPlane)
            ranges[plane] = {page.StripOffsets[index], ItemOrZero(page.StripByteCounts, index)};
        ReadBlock(job, {{0, static_cast<int>(strip) * page.RowsPerStrip}, {page.ImageWidth, page.RowsPerStrip}},
                  ranges);
    }
}

void TIFFReadTiles(PageJob& job) {
    const TTIFFVars& page = job.Page;
    const TSize tile{page.TileWidth, page.TileLength};
    const TPixelFormatKind format = job.Bitmap.GetPixelFormat();
    Require(!tile.IsEmpty() && PlaneCountOf(page) == 1 && format != pxCMYK && format != pxRGB48,
            "unknown layout of TIFF tiles");
    // Early writers listed their tiles in the tags for strips.
    const bool asStrips = page.TileOffsets.empty();
    const std::vector<uint32_t>& offsets = asStrips ? page.StripOffsets : page.TileOffsets;
    const std::vector<uint32_t>& byteCounts = asStrips ? page.StripByteCounts : page.TileByteCounts;

    const int64_t across = DivideRoundingUp(page.ImageWidth, tile.Width);
    // A negative index stands for all tiles and starts at 0. Any other tile is still placed from
    // the top left corner, as corners count from i and not from the index. An index past the list
    // makes the count negative, and the loop doesn't run.
    const int64_t first = std::max(job.Params.TiffTileIndex, 0);
    const int64_t count =
        std::min(std::ssize(offsets) - first, across * DivideRoundingUp(page.ImageLength, tile.Height));
    // Each tile advances by its own rows, so a picture row counts once per tile across it.
    job.Progress.Start(across * page.ImageLength);
    for (int64_t i = 0; i < count && !job.Progress.Aborted(); ++i) {
        // With 3 tiles of 256 by 256 across, tile 5 is in column 2 of row 1, at 512, 256.
        const TPoint corner{static_cast<int>(i % across * tile.Width), static_cast<int>(i / across * tile.Height)};
        const CodedRange range{offsets[first + i], ItemOrZero(byteCounts, first + i)};
        ReadBlock(job, {corner, tile}, {&range, 1});
    }
}

}  // namespace velk
