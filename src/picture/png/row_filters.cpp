#include "picture/png/row_filters.h"

#include "platform/base/vectorized.h"

namespace velk {
namespace {

constexpr PngFilter kFilters[] = {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth};

// Of left, up and upper left, the one nearest to left + up - upperLeft, preferred in that order. Comparing the smaller
// and the larger of the first two with one threshold gives the same answers in half the steps of taking the three
// distances, and every pixel has to wait for these steps of the one before it.
template <class Value>
Value PaethPredict(Value left, Value up, Value upperLeft) {
    const Value threshold = (upperLeft + upperLeft + upperLeft - up) - left;
    const Value low = left < up ? left : up, high = left > up ? left : up;
    const Value lowOrCorner = high > threshold ? upperLeft : low;
    return threshold > low ? lowOrCorner : high;
}

// Calls `run` with the filter's predictor, which takes single bytes and whole pixels alike.
void WithPredictor(PngFilter filter, auto run) {
    switch (filter) {
        case PngFilter::Sub: return run([](auto left, auto, auto) { return left; });
        case PngFilter::Up: return run([](auto, auto up, auto) { return up; });
        case PngFilter::Average: return run([](auto left, auto up, auto) { return (left + up) >> 1; });
        case PngFilter::Paeth: return run([](auto... neighbours) { return PaethPredict(neighbours...); });
        default: return run([](auto left, auto, auto) { return decltype(left){}; });
    }
}

// A pixel depends on the one before it, so only its own bytes can be worked on side by side. Each gets a lane wide
// enough for sums and differences.
constexpr size_t kLanes = 8;
using PixelLanes [[gnu::vector_size(kLanes * sizeof(int16_t))]] = int16_t;
using ByteLanes [[gnu::vector_size(sizeof(PixelLanes))]] = uint8_t;
using WordLanes [[gnu::vector_size(sizeof(PixelLanes))]] = uint64_t;
constexpr int kLow = kNativeOrder == ByteOrder::Little ? 0 : 1;

template <size_t Count>
PixelLanes LoadLanes(const uint8_t* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, Count);
    const auto packed = std::bit_cast<ByteLanes>(WordLanes{word});
    const ByteLanes low = kLow == 0 ? packed : ByteLanes{}, high = kLow == 0 ? ByteLanes{} : packed;
    return std::bit_cast<PixelLanes>(
        __builtin_shufflevector(low, high, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

template <size_t Count>
void StoreLanes(PixelLanes pixel, uint8_t* bytes) {
    using Packed [[gnu::vector_size(kLanes)]] = uint8_t;
    const auto packed = __builtin_convertvector(pixel, Packed);
    std::memcpy(bytes, &packed, Count);
}

// Adding byte by byte wraps around without a mask.
PixelLanes AddWrapping(PixelLanes a, PixelLanes b) {
    return std::bit_cast<PixelLanes>(std::bit_cast<ByteLanes>(a) + std::bit_cast<ByteLanes>(b));
}

template <size_t PixelBytes>
void Reconstruct(const uint8_t* deltas, const uint8_t* above, uint8_t* row, size_t length, auto predict) {
    PixelLanes left{}, upperLeft{};
    const auto step = [&]<size_t Count>(size_t i) {
        const PixelLanes up = LoadLanes<Count>(above + i);
        left = AddWrapping(LoadLanes<Count>(deltas + i), predict(left, up, upperLeft));
        upperLeft = up;
        StoreLanes<Count>(left, row + i);
    };
    // Whole words move fastest, and the next pixel overwrites what the spare lanes leave behind.
    size_t i = 0;
    for (; i + kLanes <= length; i += PixelBytes) step.template operator()<kLanes>(i);
    for (; i < length; i += PixelBytes) step.template operator()<PixelBytes>(i);
}

VELK_VECTORIZED void AddRows(const uint8_t* deltas, const uint8_t* above, uint8_t* __restrict row, size_t length) {
    for (size_t i = 0; i < length; ++i) row[i] = deltas[i] + above[i];
}

VELK_VECTORIZED void ReconstructRow(PngFilter filter, size_t pixelBytes, const uint8_t* deltas, const uint8_t* above,
                                    uint8_t* row, size_t length) {
    WithPredictor(filter, [=](auto predict) {
        switch (pixelBytes) {
            case 1: return Reconstruct<1>(deltas, above, row, length, predict);
            case 2: return Reconstruct<2>(deltas, above, row, length, predict);
            case 3: return Reconstruct<3>(deltas, above, row, length, predict);
            case 4: return Reconstruct<4>(deltas, above, row, length, predict);
            case 6: return Reconstruct<6>(deltas, above, row, length, predict);
            default: return Reconstruct<8>(deltas, above, row, length, predict);
        }
    });
}

VELK_VECTORIZED void SubtractPrediction(PngFilter filter, size_t offset, const uint8_t* row, const uint8_t* above,
                                        uint8_t* __restrict deltas, size_t length) {
    WithPredictor(filter, [=](auto predict) {
        for (size_t i = 0; i < offset; ++i) deltas[i] = row[i] - predict(0, +above[i], 0);
        for (size_t i = offset; i < length; ++i)
            deltas[i] = row[i] - predict(+row[i - offset], +above[i], +above[i - offset]);
    });
}

VELK_VECTORIZED size_t CountRepeats(ByteView bytes) {
    size_t count = 0;
    for (size_t i = 2; i < bytes.size(); ++i) count += (bytes[i] == bytes[i - 1]) | (bytes[i] == bytes[i - 2]);
    return count;
}

}  // namespace

void UnfilterRow(ByteView stored, size_t filterOffset, ByteView above, ByteSpan row) {
    const ByteView deltas = stored.subspan(1);
    switch (const PngFilter filter{stored[0]}) {
        case PngFilter::Up: return AddRows(deltas.data(), above.data(), row.data(), row.size());
        case PngFilter::Sub:
        case PngFilter::Average:
        case PngFilter::Paeth:
            return ReconstructRow(filter, filterOffset, deltas.data(), above.data(), row.data(), row.size());
        default: CopyBytes(deltas, row);
    }
}

PngRowFilter::PngRowFilter(PngFilterSet allowed, size_t rowLength, size_t filterOffset)
    : allowed_(allowed), filterOffset_(filterOffset), above_(rowLength), stored_(rowLength + 1) {}

ByteView PngRowFilter::Filter(ByteView row) {
    Apply(ChooseFilter(row), row);
    CopyBytes(row, above_);
    return stored_;
}

PngFilter PngRowFilter::ChooseFilter(ByteView row) {
    PngFilter choice = PngFilter::None;
    size_t bestScore = 0;
    for (const PngFilter filter : kFilters) {
        if (!allowed_.Contains(filter)) continue;
        if (allowed_ == PngFilterSet{filter}) return filter;
        if (const size_t score = CountRepeats(Apply(filter, row)); score > bestScore) {
            choice = filter;
            bestScore = score;
        }
    }
    return choice;
}

ByteView PngRowFilter::Apply(PngFilter filter, ByteView row) {
    stored_[0] = static_cast<uint8_t>(filter);
    const ByteSpan deltas = ByteSpan(stored_).subspan(1);
    SubtractPrediction(filter, filterOffset_, row.data(), above_.data(), deltas.data(), deltas.size());
    return deltas;
}

}  // namespace velk
