#include "platform/jpeg/jpeg_cost.h"

#include "platform/base/byte_reader.h"
#include "platform/base/numbers.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {
namespace {

constexpr uint8_t kFrameMarkers[] = {kMarkerFirstFrame, kMarkerExtendedFrame, kMarkerProgressiveFrame,
                                     kMarkerArithmeticFrame, kMarkerProgressiveArithmeticFrame};
// In the code of a frame marker.
constexpr uint8_t kProgressiveBit = 2;
constexpr size_t kFrameHeaderSize = 8, kScanHeaderSize = 6;
constexpr uint64_t kBlockSide = 8, kCoefficients = 64;
constexpr unsigned kMostChannels = 10, kMostSampling = 4;

// These two also keep a picture and its turned copy, as pixels or as coefficients, below 4 GiB in a small file.
constexpr uint64_t kPixelCost = 5, kBlockCost = 200;
// Where a progressive picture lacks scans, the decoder estimates each block from its neighbours.
constexpr uint64_t kSmoothingCost = 800;
constexpr uint64_t kScanCost = 5000, kBlockInScanCost = 25;
// For each coefficient. Huffman codes pay for a first pass with their bits, but refining visits every coefficient,
// and an arithmetic decoder goes on making up large ones after its data has ended.
constexpr uint64_t kRefiningCost = 1, kArithmeticCost = 120, kArithmeticRefiningCost = 20;

constexpr uint64_t kSmallFileSize = 1 << 20;
constexpr uint64_t kSmallFileAllowance = 3'000'000'000;
constexpr uint64_t kAllowancePerFurtherByte = 16'000;
// A longer file has paid for minutes, and is not worth holding in memory.
constexpr uint64_t kMostBytesWeighed = 16 << 20;

// Takes whatever looks like a header for one, wherever it stands, and the worst of all frames for the real one. That
// way no trick of framing can show a decoder more than was weighed.
class JpegScales {
public:
    void AddFrame(uint8_t marker, ByteReader in) {
        if (in.Left() < kFrameHeaderSize) return;
        const size_t length = in.U16BE();
        in.Skip(1);
        const uint64_t height = in.U16BE(), width = in.U16BE(), channels = in.U8();
        if (channels > kMostChannels || length != kFrameHeaderSize + 3 * channels || in.Left() < 3 * channels) return;

        uint64_t widest = 1, tallest = 1, largest = 0, all = 0;
        for (uint64_t channel = 0; channel < channels; ++channel) {
            const uint8_t sampling = in.Take(3)[1];
            const uint64_t across = sampling >> 4, down = sampling & 0xF;
            if (std::max(across, down) > kMostSampling) return;
            widest = std::max(widest, across);
            tallest = std::max(tallest, down);
            largest = std::max(largest, across * down);
            all += across * down;
        }
        const uint64_t units =
            DivideRoundingUp(width, widest * kBlockSide) * DivideRoundingUp(height, tallest * kBlockSide);
        pixels_ = std::max(pixels_, width * height);
        blocks_ = std::max(blocks_, units * all);
        blocksOfOneChannel_ = std::max(blocksOfOneChannel_, units * largest);
        if ((marker & kProgressiveBit) != 0) blockCost_ = kBlockCost + kSmoothingCost;
        arithmetic_ |= marker >= kMarkerArithmeticFrame;
        wholeBlocks_ |= marker == kMarkerArithmeticFrame;
    }

    void AddScan(ByteReader in) {
        if (in.Left() < kScanHeaderSize) return;
        const size_t length = in.U16BE(), channels = in.U8();
        if (length != kScanHeaderSize + 2 * channels) return;
        // A decoder completes a header that is cut short with bytes of its own.
        uint64_t coefficients = kCoefficients;
        bool refines = false;
        if (!wholeBlocks_ && in.Left() >= 2 * channels + 3) {
            in.Skip(2 * channels);
            const int first = in.U8(), last = in.U8();
            coefficients = std::clamp<int>(last - first + 1, 1, kCoefficients);
            refines = in.U8() >> 4 != 0;
        }
        const uint64_t blockCost = kBlockInScanCost + coefficients * CoefficientCost(refines);
        const uint64_t cost = kScanCost + (channels == 1 ? blocksOfOneChannel_ : blocks_) * blockCost;
        scansCost_ = std::min(scansCost_ + cost, uint64_t{INT64_MAX});
    }

    uint64_t Cost() const { return pixels_ * kPixelCost + blocks_ * blockCost_ + scansCost_; }

private:
    uint64_t CoefficientCost(bool refines) const {
        if (arithmetic_) return refines ? kArithmeticRefiningCost : kArithmeticCost;
        return refines ? kRefiningCost : 0;
    }

    uint64_t pixels_ = 0, blocks_ = 0, blocksOfOneChannel_ = 0, scansCost_ = 0;
    uint64_t blockCost_ = kBlockCost;
    bool arithmetic_ = false, wholeBlocks_ = false;
};

}  // namespace

uint64_t JpegCost(ByteView data) {
    constexpr char kPrefix = static_cast<char>(kMarkerPrefix);
    JpegScales scales;
    for (size_t at = 0; (at = AsText(data).find(kPrefix, at)) != std::string_view::npos && ++at < data.size();) {
        const uint8_t marker = data[at];
        const ByteReader header(data.subspan(at + 1));
        if (marker == kMarkerStartOfScan) scales.AddScan(header);
        if (std::ranges::count(kFrameMarkers, marker) != 0) scales.AddFrame(marker, header);
    }
    return scales.Cost();
}

uint64_t JpegCost(TStream& stream) {
    const auto restore = KeepPosition(stream);
    return JpegCost(stream.ReadAtMost(kMostBytesWeighed));
}

uint64_t JpegAllowance(uint64_t fileSize) {
    return kSmallFileAllowance + (std::max(fileSize, kSmallFileSize) - kSmallFileSize) * kAllowancePerFurtherByte;
}

}  // namespace velk
