#include "picture/png/row_filters.h"

#include <utility>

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

struct FilteredRow {
    const uint8_t* Deltas;
    const uint8_t* Above;
    uint8_t* Result;
    size_t Length;
    size_t PixelBytes;
};

// The bytes before `first` are done already.
template <size_t PixelBytes>
void ReconstructPixels(FilteredRow row, size_t first, size_t end, auto predict) {
    PixelLanes left{}, upperLeft{};
    if (first != 0) {
        left = LoadLanes<PixelBytes>(row.Result + first - PixelBytes);
        upperLeft = LoadLanes<PixelBytes>(row.Above + first - PixelBytes);
    }
    const auto step = [&]<size_t Count>(size_t i) {
        const PixelLanes up = LoadLanes<Count>(row.Above + i);
        left = AddWrapping(LoadLanes<Count>(row.Deltas + i), predict(left, up, upperLeft));
        upperLeft = up;
        StoreLanes<Count>(left, row.Result + i);
    };
    // Whole words move fastest, and the next pixel overwrites what the spare lanes leave behind.
    size_t i = first;
    for (; i + kLanes <= end; i += PixelBytes) step.template operator()<kLanes>(i);
    for (; i < end; i += PixelBytes) step.template operator()<PixelBytes>(i);
}

VELK_VECTORIZED void Reconstruct(PngFilter filter, FilteredRow row, size_t first, size_t end) {
    WithPredictor(filter, [=](auto predict) {
        switch (row.PixelBytes) {
            case 1: return ReconstructPixels<1>(row, first, end, predict);
            case 2: return ReconstructPixels<2>(row, first, end, predict);
            case 3: return ReconstructPixels<3>(row, first, end, predict);
            case 4: return ReconstructPixels<4>(row, first, end, predict);
            case 6: return ReconstructPixels<6>(row, first, end, predict);
            default: return ReconstructPixels<8>(row, first, end, predict);
        }
    });
}

// After a pixel that equals the one above it, the prediction is the pixel above, so a run without deltas is a copy of
// the row above. Screenshots and drawings consist mostly of such runs.
void ReconstructPaeth(FilteredRow row) {
    static constexpr std::array<uint8_t, 96> kFlatRun{};  // Whole pixels of every size.
    size_t done = 0;
    for (size_t i = 0; i + kFlatRun.size() <= row.Length; i += kFlatRun.size()) {
        if (std::memcmp(row.Deltas + i, kFlatRun.data(), kFlatRun.size()) != 0) continue;
        if (done != i) Reconstruct(PngFilter::Paeth, row, std::exchange(done, i), i);
        const size_t previous = i - std::min(i, row.PixelBytes);
        if (!std::equal(row.Result + previous, row.Result + i, row.Above + previous)) continue;
        std::memcpy(row.Result + i, row.Above + i, kFlatRun.size());
        done += kFlatRun.size();
    }
    Reconstruct(PngFilter::Paeth, row, done, row.Length);
}

VELK_VECTORIZED void ReconstructUp(FilteredRow row) {
    for (size_t i = 0; i < row.Length; ++i) row.Result[i] = row.Deltas[i] + row.Above[i];
}

VELK_VECTORIZED void SubtractPrediction(PngFilter filter, size_t offset, const uint8_t* row, const uint8_t* above,
                                        uint8_t* __restrict deltas, size_t length) {
    WithPredictor(filter, [=](auto predict) {
        for (size_t i = 0; i < offset; ++i) deltas[i] = row[i] - predict(0, +above[i], 0);
        for (size_t i = offset; i < length; ++i)
            deltas[i] = row[i] - predict(+row[i - offset], +above[i], +above[i - offset]);
    });
}

size_t CountRepeats(ByteView bytes) {
    size_t count = 0;
    for (size_t i = 2; i < bytes.size(); ++i) count += bytes[i] == bytes[i - 1] || bytes[i] == bytes[i - 2];
    return count;
}

}  // namespace

void UnfilterRow(ByteView stored, size_t filterOffset, ByteView above, ByteSpan row) {
    const FilteredRow filtered{stored.subspan(1).data(), above.data(), row.data(), row.size(), filterOffset};
    switch (const PngFilter filter{stored[0]}) {
        case PngFilter::Up: return ReconstructUp(filtered);
        case PngFilter::Sub:
        case PngFilter::Average: return Reconstruct(filter, filtered, 0, row.size());
        case PngFilter::Paeth: return ReconstructPaeth(filtered);
        default: CopyBytes(stored.subspan(1), row);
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
