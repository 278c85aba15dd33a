#pragma once

#include <memory>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/errors.h"

struct z_stream_s;

namespace velk {

struct EGraphicCompression : Exception {
    using Exception::Exception;
};

[[noreturn]] void RaiseCompressionError(const std::string& text);

// In bytes.
struct UnpackResult {
    size_t Consumed = 0, Produced = 0;
};

// Unpacks until either side is used up. Damaged data only stops it early: the rest of the target stays as it is.
class TDecoder {
public:
    virtual ~TDecoder() = default;

    virtual UnpackResult Unpack(ByteView source, ByteSpan target) = 0;
};

// No run-length code gives more than this many bytes for each packed one.
inline constexpr size_t kMaxRunLengthGain = 64;

class TPackbitsRLEDecoder final : public TDecoder {
public:
    UnpackResult Unpack(ByteView source, ByteSpan target) override;
};

class TSGIRLEDecoder final : public TDecoder {
public:
    // Any size but 8 means 16 bits; such samples stay big-endian.
    explicit TSGIRLEDecoder(int sampleSize) : sampleSize_(sampleSize) {}

    UnpackResult Unpack(ByteView source, ByteSpan target) override;

private:
    int sampleSize_;
};

// A run that the source holds only in part is left unconsumed, so a plane can be fed in pieces.
class TPSPRLEDecoder final : public TDecoder {
public:
    UnpackResult Unpack(ByteView source, ByteSpan target) override;
};

// Holds one zlib stream for its lifetime. Once that has ended or failed, only a reset makes it unpack again.
class TLZ77Decoder final : public TDecoder {
public:
    static constexpr size_t kMaxGain = 1032;

    // The flush mode is zlib's. Throws EGraphicCompression when zlib cannot start.
    TLZ77Decoder(int flushMode, bool autoReset);
    ~TLZ77Decoder() override;

    UnpackResult Unpack(ByteView source, ByteSpan target) override;
    // What zlib's last call answered.
    int ZResult() const { return zResult_; }

private:
    std::unique_ptr<z_stream_s> zStream_;
    int zResult_ = 0;
    int flushMode_;
    bool autoReset_;
};

}  // namespace velk
