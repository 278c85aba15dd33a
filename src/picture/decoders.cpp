/*
 * Unpacks picture data with run-length decoders that start afresh at each call, and with a zlib
 * decoder that carries its stream from call to call. Each Unpack reports the bytes taken and the
 * bytes written, by which a caller can move its own views on. The SGI and PSP loops pair a
 * ByteReader on the source with a RunWriter on the target, and take both counts from these two at
 * the end.
 */
#include "picture/decoders.h"

#include "core/util/pack_bits.h"
#include "core/util/zlib_step.h"
#include "platform/base/byte_reader.h"

namespace velk {
namespace {

constexpr char kLZ77Error[] = "LZ77解压错误.";

// Appends runs to a target, cutting the one that does not fit.
class RunWriter {
public:
    explicit RunWriter(ByteSpan target) : size_(target.size()), rest_(target) {}

    size_t Room() const { return rest_.size(); }
    size_t Written() const { return size_ - Room(); }

    void Copy(ByteView bytes) { rest_ = rest_.subspan(CopyBytes(bytes, rest_)); }

    template <class Sample>
    void Repeat(Sample sample, size_t count) {
        const ByteSpan run = rest_.first(std::min(count * sizeof sample, Room()));
        if constexpr (sizeof sample == 1) {
            std::ranges::fill(run, sample);
        } else {
            for (size_t i = 0; i + sizeof sample <= run.size(); i += sizeof sample)
                Store<Sample>(&run[i], sample, ByteOrder::Big);
        }
        rest_ = rest_.subspan(run.size());
    }

private:
    size_t size_;
    ByteSpan rest_;
};

// The low seven bits of a header count samples, and bit 7 marks them as literal. The bytes 83 0A
// 0B 0C 02 05 00 give 0A 0B 0C 05 05. One byte cannot hold a header and a sample, so the loop ends
// there with the last 00 left over and Consumed at 6.
template <class Sample>
UnpackResult UnpackSgiRow(ByteView source, ByteSpan target) {
    constexpr unsigned kCountBits = 0x7F, kLiteralBit = 0x80;
    ByteReader in(source);
    RunWriter out(target);
    while (in.Left() >= 2 * sizeof(Sample)) {
        const unsigned header = in.Read<Sample>(ByteOrder::Big);
        const size_t count = header & kCountBits;
        // A zero count ends the row. A run too long for the target also stops here, unwritten,
        // though its header already counts as consumed.
        if (count == 0 || count * sizeof(Sample) > out.Room()) break;
        if (header & kLiteralBit) {
            out.Copy(in.TakeAtMost(count * sizeof(Sample)));
        } else {
            out.Repeat(in.Read<Sample>(ByteOrder::Big), count);
        }
    }
    return {.Consumed = source.size() - in.Left(), .Produced = out.Written()};
}

}  // namespace

void RaiseCompressionError(const std::string& text) { throw EGraphicCompression(text); }

UnpackResult TPackbitsRLEDecoder::Unpack(ByteView source, ByteSpan target) {
    ByteReader in(source);
    const size_t produced = UnpackBits(in, target);
    return {.Consumed = source.size() - in.Left(), .Produced = produced};
}

UnpackResult TSGIRLEDecoder::Unpack(ByteView source, ByteSpan target) {
    return sampleSize_ == 8 ? UnpackSgiRow<uint8_t>(source, target) : UnpackSgiRow<uint16_t>(source, target);
}

UnpackResult TPSPRLEDecoder::Unpack(ByteView source, ByteSpan target) {
    constexpr unsigned kFirstRun = 128;
    ByteReader in(source);
    RunWriter out(target);
    while (in.Left() > 0 && out.Room() > 0) {
        const unsigned header = in.Rest().front();
        const size_t payload = header < kFirstRun ? header : 1;
        // Tested before the header is skipped, so that a split run stays whole for the next call.
        // Header 131 has a payload of 1: with one byte left the loop stops, with two the second
        // byte is written 131 - 128 = 3 times.
        if (payload >= in.Left()) break;
        in.Skip(1);
        if (header < kFirstRun) {
            out.Copy(in.Take(payload));
        } else {
            out.Repeat(in.U8(), header - kFirstRun);
        }
    }
    return {.Consumed = source.size() - in.Left(), .Produced = out.Written()};
}

// make_unique zeroes the z_stream, which inflateInit needs: null allocator fields select zlib's
// own allocation.
TLZ77Decoder::TLZ77Decoder(int flushMode, bool autoReset)
    : zStream_(std::make_unique<z_stream>()), flushMode_(flushMode), autoReset_(autoReset) {
    if (inflateInit(zStream_.get()) < 0) RaiseCompressionError(kLZ77Error);
}

TLZ77Decoder::~TLZ77Decoder() { inflateEnd(zStream_.get()); }

UnpackResult TLZ77Decoder::Unpack(ByteView source, ByteSpan target) {
    if (autoReset_) zResult_ = inflateReset(zStream_.get());
    // Without autoReset_, a call after the end of the stream or an error returns zeros. With it,
    // no stream can span two calls.
    if (zResult_ != Z_OK) return {};
    ByteView input = source;
    ByteSpan output = target;
    zResult_ = AdvanceZlib(*zStream_, inflate, flushMode_, input, output);
    return {.Consumed = source.size() - input.size(), .Produced = target.size() - output.size()};
}

}  // namespace velk
