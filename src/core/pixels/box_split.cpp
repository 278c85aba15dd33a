/*
 * Builds a palette by counting an image's colours in a coarse 32 x 32 x 32 histogram and cutting
 * that cube into boxes, the one of greatest variance first. Histogram measures a box, tries a cut
 * along each axis and keeps the best pair of halves. StdQuantizer then turns each final box into
 * one palette entry and writes the box's number into its cells, so a later lookup is a single
 * table read. The histogram lives only during construction.
 */
#include "core/pixels/box_split.h"

#include <numeric>
#include <optional>

#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr int kCellShift = 3, kCellsPerAxis = 256 >> kCellShift, kAxisCount = 3;
constexpr size_t kCellCount = size_t{kCellsPerAxis} * kCellsPerAxis * kCellsPerAxis;

using Cell = std::array<int, kAxisCount>;  // Red, green, blue.

// Blue varies fastest: the cell {1, 2, 3} has the index (1 * 32 + 2) * 32 + 3 = 1091.
constexpr size_t IndexOf(Cell cell) { return (cell[0] * kCellsPerAxis + cell[1]) * kCellsPerAxis + cell[2]; }
constexpr Cell CellOf(Bgr color) { return {color.R >> kCellShift, color.G >> kCellShift, color.B >> kCellShift}; }

// A box seen along one of its sides.
struct Axis {
    int Low = 0, High = kCellsPerAxis;  // High lies just outside.
    // The box's pixels at each position along this side, summed over the other two channels.
    // Positions count from the edge of the whole cube, not from Low.
    std::array<int64_t, kCellsPerAxis> Counts{};
    double Mean = 0;
};

struct Box {
    std::array<Axis, kAxisCount> Axes;
    int64_t Count = 0;
    double Variance = 0;
};

void ForEachCell(const Box& box, auto visit) {
    const auto& [red, green, blue] = box.Axes;
    for (int r = red.Low; r < red.High; ++r)
        for (int g = green.Low; g < green.High; ++g)
            for (int b = blue.Low; b < blue.High; ++b) visit(Cell{r, g, b});
}

// Needs a measured box that holds pixels, as the loops stop only at a count above zero. Only empty
// layers are dropped, so Count, Mean and Variance still hold afterwards.
void Shrink(Box& box) {
    for (Axis& axis : box.Axes) {
        while (axis.Counts[axis.Low] == 0) ++axis.Low;
        while (axis.Counts[axis.High - 1] == 0) --axis.High;
    }
}

// The first cell of the upper part, or none when a part would be empty.
std::optional<int> FindCut(const Axis& axis, int64_t count) {
    // Cuts are tried only from halfway between Low and the mean to halfway between the mean and
    // High. With Low 0, Mean 10 and High 32 that is 5 to 21.
    const int start = Round((axis.Low + axis.Mean) * 0.5), end = Round((axis.Mean + axis.High) * 0.5);
    int64_t below = std::accumulate(axis.Counts.begin() + axis.Low, axis.Counts.begin() + start, int64_t{0});
    std::optional<int> cut;
    double bestScore = -1, total = 0;
    for (int c = start; c <= end; ++c) {
        below += axis.Counts[c];
        // Nothing is left above this cell. Stopping here also keeps the score from dividing by
        // zero, and c inside Counts should end round up to High.
        if (below == count) break;
        total += static_cast<double>(axis.Counts[c] * c) / static_cast<double>(count);
        const double offset = axis.Mean - total;
        const double score = static_cast<double>(below) / static_cast<double>(count - below) * (offset * offset);
        if (score <= bestScore) continue;
        bestScore = score;
        cut = below == 0 ? std::nullopt : std::optional(c + 1);
    }
    return cut;
}

class Histogram {
public:
    // The 1.0 makes the product a double, so the size of a large image does not overflow int.
    explicit Histogram(const TImageContainer& image) : pixelCount_(1.0 * image.GetWidth() * image.GetHeight()) {
        for (int y = 0; y < image.GetHeight(); ++y)
            for (const Bgr color : image.Row(y)) ++counts_[IndexOf(CellOf(color))];
    }

    std::vector<Box> Partition(size_t mostBoxes) const {
        std::vector<Box> boxes{Measured(Box{})};
        while (boxes.size() < mostBoxes) {
            Box& widest = *std::ranges::max_element(boxes, {}, &Box::Variance);
            if (widest.Variance <= 0) break;
            if (const std::optional<Halves> halves = BestSplit(widest)) {
                // Has to come before push_back, which may move the boxes and leave this reference
                // dangling.
                widest = halves->Lower;
                boxes.push_back(halves->Upper);
            } else {
                // No axis of this box can be cut. It stays in the result but leaves the contest,
                // or the loop would pick it again forever.
                widest.Variance = 0;
            }
        }
        return boxes;
    }

private:
    struct Halves {
        Box Lower, Upper;
        double Variance() const { return Lower.Variance + Upper.Variance; }
    };

    // The box with everything that follows from its bounds.
    Box Measured(Box box) const {
        box.Count = 0;
        // A half arrives as a copy of its parent, counts included.
        for (Axis& axis : box.Axes) axis.Counts = {};
        ForEachCell(box, [&](Cell cell) {
            const uint32_t count = counts_[IndexOf(cell)];
            box.Count += count;
            for (int a = 0; a < kAxisCount; ++a) box.Axes[a].Counts[cell[a]] += count;
        });
        // An empty image ends here, before any division by its zero pixel count.
        if (box.Count == 0) return box;

        const auto count = static_cast<double>(box.Count);
        double spread = 0;
        for (Axis& axis : box.Axes) {
            int64_t sum = 0, squares = 0;
            for (int c = axis.Low; c < axis.High; ++c) {
                sum += axis.Counts[c] * c;
                squares += axis.Counts[c] * c * c;
            }
            axis.Mean = static_cast<double>(sum) / count;
            // This adds the squared distances from the mean. One pixel in cell 2 and one in cell 4
            // have the mean 3 and give 4 + 16 - 3 * 3 * 2 = 2.
            spread += static_cast<double>(squares) - axis.Mean * axis.Mean * count;
        }
        // Dividing by the pixels of the image, not of the box, lets a full box outweigh a sparse
        // one of equal spread, and lets the values of two halves be added.
        box.Variance = spread / pixelCount_;
        return box;
    }

    std::optional<Halves> BestSplit(const Box& box) const {
        std::optional<Halves> best;
        for (int a = 0; a < kAxisCount; ++a) {
            const std::optional<int> cut = FindCut(box.Axes[a], box.Count);
            if (!cut) continue;
            Halves halves{box, box};
            halves.Lower.Axes[a].High = halves.Upper.Axes[a].Low = *cut;
            // FindCut gives a cut only if both halves hold pixels, which Shrink relies on.
            // Measured goes first because Shrink reads the counts it fills.
            for (Box* half : {&halves.Lower, &halves.Upper}) {
                *half = Measured(*half);
                Shrink(*half);
            }
            // On a tie the earlier axis stays: red, then green, then blue.
            if (!best || halves.Variance() < best->Variance()) best = halves;
        }
        return best;
    }

    std::vector<uint32_t> counts_ = std::vector<uint32_t>(kCellCount);
    double pixelCount_;
};

}  // namespace

StdQuantizer::StdQuantizer(const TImageContainer& image, std::span<Bgr> palette) : boxOfCell_(kCellCount) {
    if (palette.empty()) return;
    const std::vector<Box> boxes = Histogram(image).Partition(std::min(palette.size(), ColorTable().size()));
    for (size_t i = 0; i < boxes.size(); ++i) {
        // The mean is in cells, and the shift brings it back to channel levels: 12.4 rounds to 12
        // and gives 96.
        const auto level = [&](int axis) { return Round(boxes[i].Axes[axis].Mean) << kCellShift; };
        palette[i] = MakeRGB(level(0), level(1), level(2));
        // Boxes never overlap, so no cell is written twice.
        ForEachCell(boxes[i], [&](Cell cell) { boxOfCell_[IndexOf(cell)] = static_cast<uint8_t>(i); });
    }
}

int StdQuantizer::StdQuantColorIndex(Bgr color) const { return boxOfCell_[IndexOf(CellOf(color))]; }

}  // namespace velk
