/*
 * Writes the pixels of a TIFF page to the page's stream and then adds the tags that locate them.
 * The strip path cuts the picture into runs of rows, gives each run an encoder chosen from the
 * plan's compression, and notes the stream position before and after it. JPEG data bypasses the
 * encoders and is written whole, either as a single strip or, in the older layout, through a
 * memory stream in which the start of the scan is looked up. Tags come last, and an abort returns
 * before them.
 */
#include "codecs/tiff/writing/strips.h"

#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/tiff/coders/compression_stream.h"
#include "codecs/tiff/coders/fax_encoder.h"
#include "codecs/tiff/coders/lzw.h"
#include "codecs/tiff/coders/pack_bits_encoder.h"
#include "codecs/tiff/writing/stored_rows.h"
#include "platform/base/byte_reader.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr uint64_t kStripSize = 524288;
constexpr uint16_t kStartOfScan = MarkerWord(kMarkerStartOfScan);
constexpr int kBaselineJpegProc = 1;

class RowByRowEncoder final : public TiffStripEncoder {
public:
    RowByRowEncoder(TStream& stream, bool packBits) : stream_(stream), packBits_(packBits) {}
    void EncodeRow(ByteView row) override { packBits_ ? PackBitsEncode(row, stream_) : stream_.WriteBuffer(row); }
    void Finish() override {}

private:
    TStream& stream_;
    bool packBits_;
};

class DeflateEncoder final : public TiffStripEncoder {
public:
    // Levels 0 to 2 become enumeration values 1 to 3, and anything beyond is clamped first: 7
    // counts as 2 and gives 3.
    DeflateEncoder(TStream& stream, int zipLevel)
        : deflated_(stream, static_cast<TZCompressionLevel>(std::clamp(zipLevel, 0, 2) + 1)) {}
    void EncodeRow(ByteView row) override { deflated_.WriteBuffer(row); }
    void Finish() override { deflated_.Finish(); }

private:
    TZCompressionStream deflated_;
};

std::unique_ptr<TiffStripEncoder> MakeEncoder(TStream& stream, const TiffPagePlan& plan) {
    const TImageParams& params = plan.Params;
    if (plan.IsFax())
        return std::make_unique<FaxEncoder>(stream, params.TiffCompression, plan.Image().GetWidth(), plan.FillOrder);
    if (plan.Compression == CompressionCode::Lzw)
        return (params.TiffLZWCompress != nullptr ? params.TiffLZWCompress : TIFFLZWCompress)(stream);
    if (plan.Compression == CompressionCode::Deflate)
        return std::make_unique<DeflateEncoder>(stream, params.TiffZipLevel);
    return std::make_unique<RowByRowEncoder>(stream, plan.Compression == CompressionCode::PackBits);
}

int RowsPerStrip(const TiffPagePlan& plan) {
    const uint64_t height = plan.Image().GetHeight();
    if (plan.IsJpeg() || plan.Compression == CompressionCode::Deflate) return static_cast<int>(height);
    // Aims at kStripSize bytes a strip without treating it as a limit: 1003 rows of 3000 bytes
    // give 3009000 / 524288 = 5, so 1003 / 5 = 200 rows, or 600000 bytes, and a sixth strip takes
    // the last 3 rows. The height must be at least 1 for the clamp to have a valid range.
    return static_cast<int>(height / std::clamp<uint64_t>(height * plan.Image().GetRowBytes() / kStripSize, 1, height));
}

void WriteJpeg(TStream& stream, const TiffPagePlan& plan, TProgressRecord& progress) {
    // A record of its own, so that the picture's markers and options for JPEG files stay out of the strip.
    TImageParams options;
    options.JpegQuality = plan.Params.TiffJpegQuality;
    options.JpegColorSpace = plan.JpegColorSpace;
    WriteJpegStream(stream, plan.Image(), options, progress);
}

void WriteRows(TStream& stream, const TiffPagePlan& plan, int first, int count, TProgressRecord& progress) {
    // A fresh encoder for each strip lets a reader decode a strip without the ones before it.
    const std::unique_ptr<TiffStripEncoder> encoder = MakeEncoder(stream, plan);
    StoredRows rows(plan);
    for (int y = first; y < first + count && progress.Continue(y); ++y) encoder->EncodeRow(rows.Row(y));
    encoder->Finish();
}

// Segment by segment, because a coarse quantization table can hold the marker's two bytes.
uint32_t FindScan(ByteView jpeg) {
    ByteReader in(jpeg);
    // Skips the two-byte start marker. After that each segment is a marker and a length that
    // counts its own two bytes, hence the subtraction: with one segment of length 16, the scan
    // marker is found at 2 + 2 + 16 = 20.
    in.Take(sizeof kStartOfScan);
    while (in.U16BE() != kStartOfScan) in.Take(in.U16BE() - sizeof(uint16_t));
    return static_cast<uint32_t>(jpeg.size() - in.Left() - sizeof kStartOfScan);
}

}  // namespace

void TIFFWriteStrips(TiffEntryList& page, const TiffPagePlan& plan, TProgressRecord& progress) {
    TStream& stream = page.Stream();
    const int height = plan.Image().GetHeight();
    const int rowsPerStrip = RowsPerStrip(plan);
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> sizes;
    progress.Start(height);
    for (int y = 0, rows = 0; y < height; y += rows) {
        rows = std::min(rowsPerStrip, height - y);
        offsets.push_back(TIFFPosition(stream));
        plan.IsJpeg() ? WriteJpeg(stream, plan, progress) : WriteRows(stream, plan, y, rows, progress);
        if (progress.Aborted()) return;
        sizes.push_back(TIFFPosition(stream) - offsets.back());
    }
    TIFFAddLong(page, kTagRowsPerStrip, rowsPerStrip);
    TIFFAddLongs(page, kTagStripOffsets, offsets);
    TIFFAddLongs(page, kTagStripByteCounts, sizes);
}

void TIFFWriteOldJpeg(TiffEntryList& page, const TiffPagePlan& plan, TProgressRecord& progress) {
    TMemoryStream jpeg;
    WriteJpeg(jpeg, plan, progress);
    if (progress.Aborted()) return;
    const uint32_t start = TIFFPosition(page.Stream());
    page.Stream().WriteBuffer(jpeg.Memory());
    const uint32_t size = TIFFPosition(page.Stream()) - start;
    const uint32_t scan = FindScan(jpeg.Memory());
    TIFFAddLong(page, kTagJpegInterchangeFormatLength, size);
    TIFFAddLong(page, kTagJpegInterchangeFormat, start);
    // The strip begins at the scan marker, while the interchange tags cover the whole JPEG stream:
    // with start 8, size 5000 and scan 600, the strip is at 608 and has 4400 bytes.
    TIFFAddLong(page, kTagStripOffsets, start + scan);
    TIFFAddLong(page, kTagStripByteCounts, size - scan);
    TIFFAddLong(page, kTagRowsPerStrip, plan.Image().GetHeight());
    TIFFAddShort(page, kTagJpegProc, kBaselineJpegProc);
    TIFFAddShorts(page, kTagYCbCrSubsampling, {2, 2});
}

}  // namespace velk
