#include "codecs/tiff/reading/jpeg_blocks.h"

#include "codecs/jpeg/jpeg_reader.h"
#include "core/pixels/color_spaces.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/jpeg/jpeg_cost.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr uint16_t kStartOfScan = MarkerWord(kMarkerStartOfScan);

// Tells how many rows there were. The picture's own metadata is never parsed, so nothing can nest.
int DecodeJpeg(PageJob& job, ByteView data, TImageContainer& picture, bool reportsProgress, JpegReadOptions options) {
    job.Budget.JpegWork.Spend(JpegCost(data));
    options.ParseMetadata = false;
    options.MaxPixels = job.Budget.JpegPixels.Left();
    TMemoryViewStream stream(data);
    TProgressRecord progress = reportsProgress ? job.Progress : TProgressRecord(*job.Progress.AbortFlag);
    // The page's record describes the page, and its JPEG options are for JPEG files.
    TImageParams facts;
    facts.JpegDCTMethod = job.Params.JpegDCTMethod;
    const int rows = ReadJpegStream(stream, picture, facts, progress, options);

    job.Budget.JpegPixels.Spend(uint64_t{1} * picture.GetWidth() *
                                (facts.JpegProgressive ? picture.GetHeight() : rows));
    if (facts.InputICC) job.Params.InputICC = std::move(facts.InputICC);
    return rows;
}

void ForEachRow(TImageContainer& picture, void (*change)(ByteSpan row)) {
    for (int y = 0; y < picture.GetHeight(); ++y)
        change(picture.GetScanLine(y).first(PackedRowBytes(picture.GetWidth(), picture.GetBitsPerPixel())));
}

void InvertInks(ByteSpan row) {
    for (uint8_t& ink : row) ink = ~ink;
}

void PlacePicture(PageJob& job, TImageContainer& picture, TiffBlock block) {
    picture.SetPixelFormat(job.Bitmap.GetPixelFormat());
    picture.CopyAreaTo(job.Bitmap, {}, block.Corner, block.Size);
    job.HasPixels = true;
}

// The strips are pieces of one scan. Each needs the page's JPEG header before it, and the header of the scan, which
// only the first one has.
Bytes AssembleOldStrip(PageJob& job, size_t index) {
    const TTIFFVars& page = job.Page;
    ByteWriter jpeg;
    if (page.JPEGInterchangeFormatLength != 0)
        jpeg.Append(job.ReadCoded(page.JPEGInterchangeFormat, page.JPEGInterchangeFormatLength));
    if (index != 0) {
        const Bytes scanStart = job.Source.ReadAtMost(page.StripOffsets[0], sizeof kStartOfScan + sizeof(uint16_t));
        const size_t length = ByteReader(scanStart).At(sizeof kStartOfScan).U16BE();
        jpeg.Append(job.ReadCoded(page.StripOffsets[0], sizeof kStartOfScan + length));
    }
    if (const uint32_t count = ItemOrZero(page.StripByteCounts, index); count != 0)
        jpeg.Append(job.ReadCoded(page.StripOffsets[index], count));
    return jpeg.Finish();
}

void ReadOldStrips(PageJob& job) {
    const TTIFFVars& page = job.Page;
    AllocatePicture(job.Bitmap, page.ImageWidth, page.ImageLength, pxRGB24);
    const size_t count =
        std::min<size_t>(page.StripOffsets.size(), DivideRoundingUp(page.ImageLength, page.RowsPerStrip));
    for (size_t i = 0; i < count && !job.Progress.Aborted(); ++i) {
        const int top = static_cast<int>(i) * page.RowsPerStrip;
        const int wanted = std::min(page.RowsPerStrip, page.ImageLength - top);
        TImageContainer picture;
        const int rows =
            DecodeJpeg(job, AssembleOldStrip(job, i), picture, count == 1, {.ReadICC = false, .MaxLines = wanted});
        // Writers of these files are careless about where a strip ends.
        if (rows > wanted / 2) *job.Progress.AbortFlag = false;
        if (rows > 0) PlacePicture(job, picture, {{0, top}, {page.ImageWidth, rows}});
        if (count > 1) job.Progress.Report(static_cast<int>(i * 100 / count));
    }
}

// The length that a page states is often wrong, and the picture knows where it ends.
void ReadInterchangeStream(PageJob& job) {
    const TTIFFVars& page = job.Page;
    const uint32_t start =
        page.JPEGInterchangeFormat != 0 ? page.JPEGInterchangeFormat : ItemOrZero(page.StripOffsets, 0);
    Require(start != 0, "TIFF page without data");
    job.HasPixels = DecodeJpeg(job, job.ReadCoded(start, 0), job.Bitmap, true, {}) > 0;
}

}  // namespace

void TIFFPlaceJpegBlock(PageJob& job, TiffBlock block, ByteView data) {
    const TTIFFVars& page = job.Page;
    const bool hasTables = !page.JPEGTables.empty();
    // Without a header of its own to say otherwise, the decoder would take red, green and blue for luma and chroma.
    const bool isRaw = hasTables && page.Photometric == PhotometricCode::Rgb;
    const bool isOnlyBlock = page.StripOffsets.size() == 1 || page.TileOffsets.size() == 1;
    job.Budget.CodedBytes.Spend(page.JPEGTables.size());
    TMemoryViewStream tables(page.JPEGTables);
    TImageContainer picture;
    DecodeJpeg(job, data, picture, isOnlyBlock,
               {.TablesStream = hasTables ? &tables : nullptr,
                .RawYCbCr = isRaw,
                .InvertCMYK = true,
                .NativeFormat = job.Params.NativePixelFormat});
    if (job.Progress.Aborted()) return;

    if (isRaw) ForEachRow(picture, BGRToRGB);
    if (picture.GetPixelFormat() == pxCMYK) ForEachRow(picture, InvertInks);
    PlacePicture(job, picture, block);
    if (!isOnlyBlock) job.Progress.Advance(block.Size.Height);
}

void TIFFReadOldJpeg(PageJob& job) {
    if (job.Page.StripByteCounts.empty()) return ReadInterchangeStream(job);
    ReadOldStrips(job);
}

}  // namespace velk
