/*
 * Resizes pictures with a filter chosen by pixel format. ResampleToSize works out the sides and
 * allocates the target, then ResampleWithAlpha runs the filter and resizes the alpha plane
 * separately. Colour pictures are mixed from four source pixels in one pass. Gray ones, and 1-bit
 * ones that do not shrink both ways, go through a gray plane of the target's width and the
 * source's height, whose columns are then resized. A 1-bit picture that shrinks both ways has its
 * white pixels counted, and other formats take single source pixels.
 */
#include "core/pixels/resample.h"

#include "core/image/work_bitmap.h"
#include "core/util/bits.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

// Which side of a pixel's edge a position falls on depends on the last bits of a ratio, so the precision is fixed:
// ratios are doubles, and what is worked out from them is extended.
using Extended = long double;

// The cast comes before the division, so 3 to 2 is 1.5 and not 1.
double Ratio(int numerator, int denominator) { return static_cast<double>(numerator) / denominator; }

// Two neighbouring source pixels, and the share of the second.
struct Tap {
    int First, Second, Fraction;
};

constexpr int kBilinearBits = 15;
constexpr int kLinearBits = 17;

// Positions are whole numbers of 1/32768 pixel. The step is rounded down before it is multiplied:
// from 4 pixels to 8 it is 3 * 32768 / 8 = 12288, so index 3 lies at 36864, which is pixel 1 and a
// fraction of 4096, or one eighth.
Tap BilinearTap(int index, int sourceCount, int targetCount) {
    const int64_t position = (int64_t{sourceCount - 1} << kBilinearBits) / targetCount * index;
    const auto whole = static_cast<int>(position >> kBilinearBits);
    const auto fraction = static_cast<int>(position % (1 << kBilinearBits));
    // The last target pixel starts from the last source pixel and mixes in the one before it. The
    // lower limit of 0 serves a source one pixel wide.
    if (index == targetCount - 1) return {sourceCount - 1, std::max(sourceCount - 2, 0), fraction};
    return {whole, std::min(whole + 1, sourceCount - 1), fraction};
}

// The scale is target size over source size. At scale 2, index 3 lies at 1.5, which gives pixels 1
// and 2 and a fraction of 65536, one half. On the last source pixel both taps are the same, so the
// fraction has no effect there.
Tap LinearTap(int index, double scale, int sourceCount) {
    const double position = index / scale;
    const int whole = std::min(Trunc(position), sourceCount - 1);
    return {whole, std::min(whole + 1, sourceCount - 1), Trunc((position - whole) * (1 << kLinearBits))};
}

// The largest product, 255 * 131072, fits in an int. The shift rounds down for falling values too:
// halfway from 10 to 5 is 7.
uint8_t Interpolate(int first, int second, int fraction) {
    return static_cast<uint8_t>(first + ((second - first) * fraction >> kLinearBits));
}

// Source pixels from First to Last, both included.
struct Box {
    int First, Last;

    static Box Between(Extended first, Extended last, int sourceCount) {
        const int start = std::clamp(Trunc(first), 0, sourceCount - 1);
        // The lower limit is the start, so a box holds at least one pixel and Average never
        // divides by zero.
        return {start, std::clamp(Trunc(last), start, sourceCount - 1)};
    }
    int Count() const { return Last - First + 1; }
};

uint8_t Average(Box box, std::invocable<int> auto sampleAt) {
    int64_t sum = 0;
    for (int i = box.First; i <= box.Last; ++i) sum += sampleAt(i);
    // The mean is rounded down: 10 and 11 give 10.
    return static_cast<uint8_t>(sum / box.Count());
}

// Makes a gray plane of the target's width and the source's height, from sample(source row, target column).
TWorkBitmap ResampleRows(const TImageContainer& source, int width, std::invocable<ByteView, int> auto sample) {
    TWorkBitmap plane(width, source.GetHeight(), 8);
    for (int y = 0; y < source.GetHeight(); ++y) {
        // Widths are changed first, so each source row is fetched just once and in order.
        const ByteView from = source.GetScanLine(y);
        const ByteSpan to = plane.GetRow(y);
        for (int x = 0; x < width; ++x) to[x] = sample(from, x);
    }
    return plane;
}

// The plane must be as wide as the target. pixelOf turns the mixed gray sample into the target's
// pixel type: unchanged for a gray target, MakeGray for a 24-bit one.
template <class Pixel>
void InterpolateColumns(const TWorkBitmap& plane, TImageContainer& target, auto pixelOf) {
    for (int y = 0; y < target.GetHeight(); ++y) {
        const Tap tap = LinearTap(y, Ratio(target.GetHeight(), plane.Height()), plane.Height());
        // The first row is cut to the plane's width, and that decides how many pixels are written.
        std::ranges::transform(
            plane.GetRow(tap.First).first(plane.Width()), plane.GetRow(tap.Second), target.Row<Pixel>(y).begin(),
            [&](int first, int second) { return pixelOf(Interpolate(first, second, tap.Fraction)); });
    }
}

void AverageColumns(const TWorkBitmap& plane, TImageContainer& target) {
    const int height = target.GetHeight();
    const Extended scale = Ratio(height, plane.Height());
    for (int y = 0; y < height; ++y) {
        // Both ends belong to the box, so neighbouring boxes can share a row: 10 rows into 5 give
        // rows 0 to 2, then 2 to 4. The end is held at height - 1 before it is scaled.
        const Box rows = Box::Between(y / scale, std::min(y + 1, height - 1) / scale, plane.Height());
        const ByteSpan to = target.GetScanLine(y);
        for (int x = 0; x < plane.Width(); ++x) to[x] = Average(rows, [&](int i) { return plane.GetRow(i)[x]; });
    }
}

// The absolute value is taken in 64 bits, since that of the smallest int does not fit in an int. A
// side is at least 1: a 1000 x 2 picture made 100 wide would come to a height of 0 in proportion,
// and gets 1.
int TargetSide(int requested, int sourceSide, int64_t inProportion) {
    const int64_t side = requested == -1 ? inProportion : requested == 0 ? sourceSide : std::abs(int64_t{requested});
    return static_cast<int>(std::clamp<int64_t>(side, 1, INT32_MAX));
}

void GrayOutTransparentPixels(TImageContainer& image) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::span<Bgr> row = image.Row(y);
        // Only an alpha of exactly 0 loses its colour. The source itself is changed, and its alpha
        // must already hold one byte a pixel.
        std::ranges::transform(row, image.GetAlphaPlane()->Row<uint8_t>(y), row.begin(),
                               [](Bgr color, uint8_t alpha) { return alpha == 0 ? MakeGray(128) : color; });
    }
}

}  // namespace

void ResampleToSize(TImageContainer& source, TImageContainer& target, int width, int height) {
    // Two negative sides leave the target as it was.
    if (source.IsEmpty() || (width < 0 && height < 0)) return;
    const auto [sourceWidth, sourceHeight] = source.GetSize();
    width = TargetSide(width, sourceWidth, int64_t{height} * sourceWidth / sourceHeight);
    // The width is already settled here, so the height can follow it: 400 x 300 with a width of
    // 200 and a height of -1 becomes 200 x 150.
    height = TargetSide(height, sourceHeight, int64_t{width} * sourceHeight / sourceWidth);
    if (!target.Allocate(width, height, source.GetPixelFormat())) throw std::bad_alloc();
    ResampleWithAlpha(source, target);
}

void ResampleWithAlpha(TImageContainer& source, TImageContainer& target) {
    const TPixelFormatKind format = source.GetPixelFormat();
    // Done before the alpha is read, because GrayOutTransparentPixels and ResampleGray8 both take
    // it as one byte a pixel.
    if (source.HasAlpha()) source.GetAlphaPlane()->SetPixelFormat(px8Gray);
    if (source.HasAlpha() && format == pxRGB24) GrayOutTransparentPixels(source);

    if (format == px1Bit) {
        // The 1-bit filters write Bgr pixels, so the target is allocated anew at the same size
        // with 24 bits.
        if (!target.Allocate(target.GetWidth(), target.GetHeight(), pxRGB24)) throw std::bad_alloc();
        Resample1Bit(source, target);
    } else if (format == pxRGB24 || format == px8Gray) {
        Resample(source, target);
    } else {
        // No filter takes these formats, and a coarse picture is better than a blank one.
        ResampleNearest(source, target);
    }

    if (!source.HasAlpha()) return;
    // The target's plane is used as it is, so it must exist whenever the source has one.
    ResampleGray8(*source.GetAlphaPlane(), *target.GetAlphaPlane());
    target.GetAlphaPlane()->Opaque = source.GetAlphaPlane()->Opaque;
}

void Resample(const TImageContainer& source, TImageContainer& target) {
    if (source.GetPixelFormat() == pxRGB24) ResampleRGB24(source, target);
    if (source.GetPixelFormat() == px8Gray) ResampleGray8(source, target);
}

void ResampleRGB24(const TImageContainer& source, TImageContainer& target) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    // The column taps are the same for every row and are worked out once.
    std::vector<Tap> columns(target.GetWidth());
    for (int x = 0; x < target.GetWidth(); ++x) columns[x] = BilinearTap(x, source.GetWidth(), target.GetWidth());

    // A copy, since a temporary file lends out one row at a time.
    std::vector<Bgr> upper(source.GetWidth());
    for (int y = 0; y < target.GetHeight(); ++y) {
        const Tap rows = BilinearTap(y, source.GetHeight(), target.GetHeight());
        // The upper row is copied before the lower one is asked for, as that request may replace
        // the row lent out.
        std::ranges::copy(source.Row(rows.First), upper.begin());
        const std::span<const Bgr> lower = source.Row(rows.Second);
        const int upperWeight = (1 << kBilinearBits) - rows.Fraction, lowerWeight = rows.Fraction;
        std::ranges::transform(columns, target.Row(y).begin(), [&](Tap tap) {
            // The left weights are what remains of each row's weight, so the four add up to
            // exactly 32768 and an even area keeps its value. With a row fraction of 8192 and a
            // column fraction of 16384 they are 12288 and 12288 above, 4096 and 4096 below.
            const int upperRight = tap.Fraction * upperWeight >> kBilinearBits;
            const int lowerRight = tap.Fraction * lowerWeight >> kBilinearBits;
            const auto mix = [&](uint8_t Bgr::*channel) {
                return static_cast<uint8_t>((upper[tap.First].*channel * (upperWeight - upperRight) +
                                             upper[tap.Second].*channel * upperRight +
                                             lower[tap.First].*channel * (lowerWeight - lowerRight) +
                                             lower[tap.Second].*channel * lowerRight) >>
                                            kBilinearBits);
            };
            return Bgr{mix(&Bgr::B), mix(&Bgr::G), mix(&Bgr::R)};
        });
    }
}

void ResampleGray8(const TImageContainer& source, TImageContainer& target) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    // At equal size the averaging below would still blend neighbours, so the picture is assigned
    // whole.
    if (source.GetSize() == target.GetSize()) return target.Assign(source);
    const int width = target.GetWidth(), sourceWidth = source.GetWidth();
    const double scale = Ratio(width, sourceWidth);

    const TWorkBitmap plane = ResampleRows(source, width, [&](ByteView row, int x) {
        const Tap tap = LinearTap(x, scale, sourceWidth);
        if (scale > 1) return Interpolate(row[tap.First], row[tap.Second], tap.Fraction);
        // The small addition lets a quotient that falls a hair short of a whole number still
        // truncate to that number. Dividing 8 pixels among 4 gives x = 1 the pixels 2 to 4.
        const Box box = Box::Between(tap.First, std::min(x + 1, width - 1) / Extended{scale} + 1e-10, sourceWidth);
        return Average(box, [&](int i) { return row[i]; });
    });
    // Each direction chooses for itself between mixing and averaging; an unchanged height is
    // averaged.
    if (target.GetHeight() > source.GetHeight()) {
        InterpolateColumns<uint8_t>(plane, target, std::identity());
    } else {
        AverageColumns(plane, target);
    }
}

void Resample1Bit(const TImageContainer& source, TImageContainer& target) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    if (source.GetSize() == target.GetSize()) return target.Assign(source);
    // If only one side shrinks, the interpolation below handles both directions.
    if (target.GetWidth() < source.GetWidth() && target.GetHeight() < source.GetHeight())
        return Shrink1Bit(source, target);

    const double scale = Ratio(target.GetWidth(), source.GetWidth());
    const TWorkBitmap plane = ResampleRows(source, target.GetWidth(), [&](ByteView row, int x) {
        const Tap tap = LinearTap(x, scale, source.GetWidth());
        // A set bit counts as 255 and a clear one as 0, so halfway between black and white comes
        // out as 127.
        return Interpolate(255 * GetBit(row, tap.First), 255 * GetBit(row, tap.Second), tap.Fraction);
    });
    InterpolateColumns<Bgr>(plane, target, MakeGray);
}

void Shrink1Bit(const TImageContainer& source, TImageContainer& target) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    // These ratios are source over target, the inverse of the scale used by the other filters.
    const double across = Ratio(source.GetWidth(), target.GetWidth());
    const double down = Ratio(source.GetHeight(), target.GetHeight());
    std::vector<Box> columns;
    for (int x = 0; x < target.GetWidth(); ++x) {
        const Extended middle = x * across;
        // The box is centred on the scaled position and cut off at the edges: 9 columns into 3
        // give columns 0 to 1, 1 to 4 and 4 to 7.
        columns.push_back(Box::Between(middle - across / 2, middle + across / 2, source.GetWidth()));
    }

    for (int y = 0; y < target.GetHeight(); ++y) {
        const Extended middle = y * down;
        // The lower edge adds half of the ratio's whole part: for 2.5 that is 1, while the upper
        // edge goes back 1.25.
        const Box rows = Box::Between(middle - down / 2, middle + std::trunc(down) / 2, source.GetHeight());
        // One counter for each target column lets the source be read a row at a time.
        std::vector<int64_t> whites(columns.size());
        for (int i = rows.First; i <= rows.Last; ++i) {
            const ByteView row = source.GetScanLine(i);
            for (size_t x = 0; x < columns.size(); ++x)
                for (int j = columns[x].First; j <= columns[x].Last; ++j) whites[x] += GetBit(row, j);
        }
        std::ranges::transform(whites, columns, target.Row(y).begin(), [&](int64_t count, Box box) {
            // White's share of the box becomes the gray level: 6 white pixels in a box of 8 give
            // 1530 / 8 = 191.
            return MakeGray(255 * count / (int64_t{box.Count()} * rows.Count()));
        });
    }
}

void ResampleNearest(const TImageContainer& source, TImageContainer& target) {
    // Pixels are copied bit for bit, which has no meaning between different formats.
    if (source.IsEmpty() || target.IsEmpty() || source.GetPixelFormat() != target.GetPixelFormat()) return;
    const Extended across = Ratio(source.GetWidth(), target.GetWidth());
    const Extended down = Ratio(source.GetHeight(), target.GetHeight());
    std::vector<int> columns(target.GetWidth());
    // Positions are rounded down: 10 columns into 4 take columns 0, 2, 5 and 7.
    for (int x = 0; x < target.GetWidth(); ++x) columns[x] = Trunc(x * across);

    const unsigned bits = source.GetBitsPerPixel();
    for (int y = 0; y < target.GetHeight(); ++y) {
        const ByteView from = source.GetScanLine(Trunc(y * down));
        const ByteSpan to = target.GetScanLine(y);
        for (size_t x = 0; x < columns.size(); ++x) CopyPixel(bits, from, columns[x], to, x);
    }
    // Indexed pixels keep their values, so they need the same palette to show the same colours.
    source.CopyPaletteInto(target);
}

}  // namespace velk
