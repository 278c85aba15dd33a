/*
 * Unpacks the data of a strip, a tile or a plane one row at a time. MakeRowDecoder picks a class
 * by the page's compression and, unless the data is plain, first reads the whole coded range at
 * the job's expense and puts its bits in high-bit-first order, so the decoders see one bit order
 * only. Each decoder keeps its place between calls, so rows must be taken from top to bottom. A
 * result of false means that no row is left.
 */
#include "codecs/tiff/reading/row_decoders.h"

#include <zlib.h>

#include "codecs/tiff/coders/fax_decoder.h"
#include "codecs/tiff/coders/lzw.h"
#include "core/util/bits.h"
#include "core/util/pack_bits.h"
#include "core/util/zlib_step.h"
#include "platform/base/byte_reader.h"

namespace velk {
namespace {

void ReverseBits(ByteSpan bytes) { std::ranges::transform(bytes, bytes.begin(), ReverseBitsOfByte); }

// A row that the data ends in is completed with zeros.
bool FinishRow(ByteSpan row, size_t filled) {
    // If 40 bytes of a row of 100 were filled, the other 60 become 0 and the row counts. The next
    // call fills nothing, and its false ends the block.
    std::ranges::fill(row.subspan(filled), 0);
    return filled != 0;
}

// Reads a row at a time, so a picture in one strip is never held twice. Byte counts are often wrong and not needed.
class PlainRows : public TiffStripDecoder {
public:
    PlainRows(const TiffSource& source, uint64_t offset, bool reversed)
        : source_(source), offset_(offset), reversed_(reversed) {}

    bool DecodeRow(ByteSpan row) override {
        // The decoders of separate planes take turns on one stream, so the position can't be
        // relied on from row to row.
        source_.MoveTo(offset_);
        const size_t filled = source_.Stream->Read(row);
        offset_ += filled;
        if (reversed_) ReverseBits(row);
        return FinishRow(row, filled);
    }

private:
    TiffSource source_;
    uint64_t offset_;
    bool reversed_;
};

class PackBitsRows : public TiffStripDecoder {
public:
    explicit PackBitsRows(Bytes data) : data_(std::move(data)) {}

    bool DecodeRow(ByteSpan row) override { return FinishRow(row, UnpackBits(in_, row)); }

private:
    // Must be declared before the reader, which is initialised with a view of it.
    Bytes data_;
    ByteReader in_{data_};
};

class DeflateRows : public TiffStripDecoder {
public:
    explicit DeflateRows(Bytes data) : data_(std::move(data)) {
        if (inflateInit(&zlib_) != Z_OK) throw std::bad_alloc();
    }
    // A copy would view the other object's data and end the same zlib state a second time.
    DeflateRows(const DeflateRows&) = delete;
    DeflateRows& operator=(const DeflateRows&) = delete;
    ~DeflateRows() override { inflateEnd(&zlib_); }

    bool DecodeRow(ByteSpan row) override {
        ByteSpan room = row;
        const int status = AdvanceZlib(zlib_, inflate, Z_SYNC_FLUSH, input_, room);
        // A status counts only when the row isn't full. Z_BUF_ERROR means that the input has run
        // out, which is no damage: FinishRow completes the row.
        Require(room.empty() || status >= Z_OK || status == Z_BUF_ERROR, "damaged deflate data");
        return FinishRow(row, row.size() - room.size());
    }

private:
    Bytes data_;
    ByteView input_{data_};
    // Zeroed, as inflateInit takes null allocators to mean its own defaults.
    z_stream zlib_{};
};

class LzwRows : public TiffStripDecoder {
public:
    // A procedure set in the record takes the place of the built-in one. The decoder is made from
    // the member and not from the parameter, which has been moved from by then.
    LzwRows(Bytes data, TTiffDecompressProc slot)
        : data_(std::move(data)),
          decoder_((slot != nullptr ? slot : TIFFLZWDecompress)(data_, kFillOrderHighBitFirst)) {}

    bool DecodeRow(ByteSpan row) override {
        // Unlike the other decoders, this one never returns false: a row that can't be had is bad
        // data.
        Require(decoder_->DecodeRow(row), "damaged LZW data");
        return true;
    }

private:
    Bytes data_;
    std::unique_ptr<TiffStripDecoder> decoder_;
};

class FaxRows : public TiffStripDecoder {
public:
    // Two-dimensional coding describes a row by its changes from the one above, and the first row
    // has an imaginary white one above it. White is 1 here, hence the bytes of 255.
    FaxRows(Bytes data, const TTIFFVars& page, int width)
        : data_(std::move(data)), page_(page), width_(width), above_(PackedRowBytes(width, 1), UINT8_MAX) {
        Require(page.Has(1, 1), "fax coding of more than one bit");
    }

    bool DecodeRow(ByteSpan row) override {
        if (bitPosition_ / 8 >= data_.size()) return false;
        bitPosition_ = DecodeRuns(row);
        // The fax decoders give 1 for a white run, which a page stores as 0.
        for (uint8_t& pixels : row) pixels = ~pixels;
        return true;
    }

private:
    // Gives the bit position after the row.
    uint64_t DecodeRuns(ByteSpan row) {
        constexpr int kOrder = kFillOrderHighBitFirst;
        // Rows of this coding start on whole bytes and the decoder returns bytes, so 5 bytes used
        // from bit 16 lead to bit 56.
        if (page_.Compression == CompressionCode::ModifiedHuffman)
            return bitPosition_ +
                   8 * CCITTHuffmanDecodeRowBytes(row, ByteView(data_).subspan(bitPosition_ / 8), width_, kOrder);
        const bool isGroup3 = page_.Compression == CompressionCode::Group3;
        if (isGroup3 && (page_.T4Options & kT4TwoDimensional) == 0)
            return CCITTHuffmanDecodeRow(row, data_, width_, bitPosition_, kOrder);
        // Serves Group 4 and two-dimensional Group 3 alike.
        return CCITT2DDecodeRow(row, data_, width_, above_, bitPosition_, kOrder,
                                isGroup3 || (page_.T4Options & kT4FillBits) != 0);
    }

    Bytes data_;
    const TTIFFVars& page_;
    int width_;
    Bytes above_;
    uint64_t bitPosition_ = 0;
};

}  // namespace

std::unique_ptr<TiffStripDecoder> MakeRowDecoder(PageJob& job, CodedRange range, int width) {
    const TTIFFVars& page = job.Page;
    const bool reversed = page.FillOrder == kFillOrderLowBitFirst;
    // A lambda, so that the plain case reads nothing in advance.
    const auto codedBytes = [&] {
        Bytes data = job.ReadCoded(range.Offset, range.Count);
        if (reversed) ReverseBits(data);
        return data;
    };
    switch (page.Compression) {
        case CompressionCode::None:
            return std::make_unique<PlainRows>(job.Source, range.Offset, reversed && page.BitsPerSample == 1);
        case CompressionCode::ModifiedHuffman:
        case CompressionCode::Group3:
        case CompressionCode::Group4: return std::make_unique<FaxRows>(codedBytes(), page, width);
        case CompressionCode::Lzw: return std::make_unique<LzwRows>(codedBytes(), job.Params.TiffLZWDecompress);
        case CompressionCode::PackBits: return std::make_unique<PackBitsRows>(codedBytes());
        case CompressionCode::Deflate:
        case CompressionCode::AdobeDeflate: return std::make_unique<DeflateRows>(codedBytes());
        default: ThrowBadData("unknown TIFF compression");
    }
}

}  // namespace velk
