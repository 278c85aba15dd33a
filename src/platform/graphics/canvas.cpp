/*
 * Fills and copies rectangles by handing rows of 24-bit pixels to the target section's WriteRow.
 * CopyRect clips the area, then takes its rows straight from SourceRows if the sizes match, or
 * else through a Stretcher, which works out one Axis for each direction. The rows handed over are
 * views of buffers that the next request overwrites, so each must be used before another is asked
 * for.
 */
#include "platform/graphics/canvas.h"

#include <numeric>

#include "platform/base/vectorized.h"

namespace velk {
namespace {

// The rows of a part of a bitmap as 24-bit pixels, converted only when the bitmap holds something else.
class SourceRows {
public:
    SourceRows(const TBitmap& bitmap, TRect part) : bitmap_(bitmap), part_(part) {}

    TSize Size() const { return part_.Size(); }

    std::span<const Bgr> operator[](int y) {
        if (StoredBitsOf(bitmap_.GetPixelFormat()) == 24) return Crop(bitmap_.Row(part_.Top + y));
        // ReadRow fills from column 0, so the buffer reaches to the part's right edge and Crop
        // then drops what lies left of it.
        converted_.resize(part_.Right);
        bitmap_.Section().ReadRow(part_.Top + y, converted_);
        return Crop(converted_);
    }

private:
    std::span<const Bgr> Crop(std::span<const Bgr> row) const { return row.subspan(part_.Left, part_.Width()); }

    const TBitmap& bitmap_;
    TRect part_;
    std::vector<Bgr> converted_;
};

// One direction of a stretch, in units so fine that the edges of all source and target pixels are whole numbers.
class Axis {
public:
    // Stretching 3 pixels to 2 makes a source pixel 2 units wide and a target pixel 3, so both
    // sides measure 6. Dividing by the common divisor keeps the weights small.
    Axis(int sourceCount, int targetCount)
        : sourcePixel_(targetCount / std::gcd(sourceCount, targetCount)),
          targetPixel_(sourceCount / std::gcd(sourceCount, targetCount)) {}

    // The source pixels under one target pixel, and how much of it each covers.
    struct Cover {
        int First, Last;
        uint32_t FirstWeight, InnerWeight, LastWeight;

        // First is tested before Last because a target pixel inside a single source pixel has both
        // equal, and only FirstWeight is then right.
        uint32_t WeightOf(int i) const { return i == First ? FirstWeight : i == Last ? LastWeight : InnerWeight; }
    };

    // For 3 pixels to 2, target 0 spans units 0 to 3: all of source 0 (weight 2) and half of
    // source 1 (weight 1). The weights under a target pixel add up to TotalWeight, here 3.
    Cover CoverOf(int target) const {
        const int64_t start = target * targetPixel_, end = start + targetPixel_;
        const int64_t first = start / sourcePixel_, last = (end - 1) / sourcePixel_;
        return {.First = static_cast<int>(first),
                .Last = static_cast<int>(last),
                .FirstWeight = static_cast<uint32_t>(std::min(end, (first + 1) * sourcePixel_) - start),
                .InnerWeight = static_cast<uint32_t>(sourcePixel_),
                .LastWeight = static_cast<uint32_t>(end - last * sourcePixel_)};
    }
    int NearestTo(int target) const {
        // Takes the source pixel under the target's centre; for 3 pixels to 2 these are 0 and 2.
        return static_cast<int>((target * targetPixel_ + targetPixel_ / 2) / sourcePixel_);
    }
    uint64_t TotalWeight() const { return targetPixel_; }

private:
    int64_t sourcePixel_, targetPixel_;
};

// Gives the rows of a stretched picture, for the columns that are visible.
class Stretcher {
public:
    Stretcher(SourceRows source, TSize target, int firstColumn, int columnCount)
        : source_(std::move(source)),
          across_(source_.Size().Width, target.Width),
          down_(source_.Size().Height, target.Height),
          firstColumn_(firstColumn),
          row_(columnCount) {}

    std::span<const Bgr> NearestRow(int y) {
        const std::span<const Bgr> pixels = source_[down_.NearestTo(y)];
        for (int x = 0; x < std::ssize(row_); ++x) row_[x] = pixels[across_.NearestTo(firstColumn_ + x)];
        return row_;
    }

    std::span<const Bgr> AverageRow(int y) {
        // The column covers are the same for every row, so only the first call computes them.
        for (int x = std::ssize(columns_); x < std::ssize(row_); ++x)
            columns_.push_back(across_.CoverOf(firstColumn_ + x));
        // A column sum is at most 255 times the weight down, so up to this limit it fits 32 bits.
        return down_.TotalWeight() <= UINT32_MAX / 255 ? AverageRow(y, narrowSums_) : AverageRow(y, wideSums_);
    }

private:
    template <class Sum>
    VELK_VECTORIZED static void AddWeighted(const uint8_t* __restrict samples, uint32_t weight, std::span<Sum> sums) {
        for (size_t i = 0; i < sums.size(); ++i) sums[i] += Sum{samples[i]} * weight;
    }

    // Down first: that is where nearly all the work is, and it is the same for every byte of a row.
    template <class Sum>
    std::span<const Bgr> AverageRow(int y, std::vector<Sum>& sums) {
        sums.assign(source_.Size().Width * sizeof(Bgr), 0);
        const Axis::Cover rows = down_.CoverOf(y);
        for (int i = rows.First; i <= rows.Last; ++i) AddWeighted<Sum>(&source_[i].front().B, rows.WeightOf(i), sums);

        const uint64_t total = across_.TotalWeight() * down_.TotalWeight();
        std::ranges::transform(columns_, row_.begin(), [&](const Axis::Cover& cover) {
            // Starting at half the total makes the division round to nearest.
            uint64_t blue = total / 2, green = blue, red = blue;
            for (int i = cover.First; i <= cover.Last; ++i) {
                const uint64_t weight = cover.WeightOf(i);
                const Sum* pixel = &sums[i * sizeof(Bgr)];
                blue += pixel[0] * weight;
                green += pixel[1] * weight;
                red += pixel[2] * weight;
            }
            return MakeRGB(red / total, green / total, blue / total);
        });
        return row_;
    }

    SourceRows source_;
    Axis across_, down_;
    int firstColumn_;
    std::vector<Bgr> row_;
    std::vector<Axis::Cover> columns_;
    std::vector<uint32_t> narrowSums_;
    std::vector<uint64_t> wideSums_;
};

}  // namespace

void TCanvas::FillRect(TRect area, Bgr color) {
    area = Intersect(area, TRect::Of(bitmap_.GetSize()));
    if (area.IsEmpty()) return;
    const std::vector<Bgr> row(area.Width(), color);
    for (int y = area.Top; y < area.Bottom; ++y) bitmap_.Section().WriteRow(y, area.Left, row);
}

void TCanvas::CopyRect(TRect area, const TBitmap& source, TRect part) {
    const TRect visible = Intersect(area, TRect::Of(bitmap_.GetSize()));
    // Rows are read without further checks, so a part reaching outside the source is refused here.
    // An empty one would leave a total weight of zero to divide by.
    if (visible.IsEmpty() || part.IsEmpty() || Intersect(part, TRect::Of(source.GetSize())) != part) return;
    // The stretch is laid out over the unclipped area, so clipping does not shift the picture: an
    // area starting at -10 begins with its column 10.
    const int firstColumn = visible.Left - area.Left;
    const auto drawRows = [&](auto rowAt) {
        for (int y = visible.Top; y < visible.Bottom; ++y)
            bitmap_.Section().WriteRow(y, visible.Left, rowAt(y - area.Top));
    };

    SourceRows rows(source, part);
    if (area.Size() == part.Size())
        return drawRows([&](int y) { return rows[y].subspan(firstColumn, visible.Width()); });
    Stretcher stretcher(std::move(rows), area.Size(), firstColumn, visible.Width());
    drawRows([&](int y) { return mode_ == StretchMode::HalfTone ? stretcher.AverageRow(y) : stretcher.NearestRow(y); });
}

}  // namespace velk
