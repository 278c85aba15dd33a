/*
 * Makes the inks that fill shapes. Each function returns a closure that rewrites a run of pixels,
 * with an estimate of the work for each pixel. Simple inks compute every pixel from its place,
 * while BlendInk and CombinedInk first let other inks paint scratch copies of the run and then
 * merge these with the destination.
 */
#include "modules/imaging/metafile/raster/ink.h"

#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"

namespace velk::metafile {
namespace {

constexpr double kSolidCost = 0.3, kPatternCost = 4, kImageCost = 4, kGradientCost = 10, kBlendCost = 6,
                 kCombineCost = 1.5;

void FillRun(std::span<Bgr> pixels, Bgr color) {
    // Three-byte stores are slow, so a long run doubles what it has.
    constexpr size_t kSeed = 16;
    std::ranges::fill(pixels.first(std::min(kSeed, pixels.size())), color);
    const ByteSpan bytes = ViewAs<uint8_t>(pixels);
    // For 100 pixels, the 48 bytes of the seed grow to 96, 192 and then all 300. A run of 16
    // pixels or fewer is finished by the seed, and the loop does not start.
    for (size_t done = kSeed * sizeof(Bgr); done < bytes.size();)
        done += CopyBytes(bytes.first(done), bytes.subspan(done));
}

bool IsOnHatch(Hatch hatch, int x, int y) {
    constexpr int kPeriod = 8;
    const bool level = y % kPeriod == 3, upright = x % kPeriod == 4;
    // Falling lines join dots whose remainders agree, such as (10, 2); rising ones join those
    // whose sum leaves 7, such as (3, 4).
    const bool falling = x % kPeriod == y % kPeriod, rising = (x + y) % kPeriod == kPeriod - 1;
    switch (hatch) {
        case Hatch::Horizontal: return level;
        case Hatch::Vertical: return upright;
        case Hatch::Falling: return falling;
        case Hatch::Rising: return rising;
        case Hatch::Cross: return level || upright;
        case Hatch::DiagonalCross: return falling || rising;
    }
    return false;
}

// Gives `paint` each pixel of a run with the number of the cell that it lies in.
void ForEachInCells(int x, std::span<Bgr> pixels, int cell, auto paint) {
    // Divides once and counts from there, which relies on x being zero or more. With x at 7 and a
    // cell of 3, the run starts at the second pixel of cell 2, so that cell gets two pixels before
    // the index moves on.
    int index = x / cell, within = x % cell;
    for (Bgr& pixel : pixels) {
        paint(pixel, index);
        if (++within == cell) {
            within = 0;
            ++index;
        }
    }
}

// The second remainder brings negative values into range: -3 with a period of 8 stays -3 at first
// and ends as 5.
int Wrap(int value, int period) { return (value % period + period) % period; }

Point CentreOf(TPoint pixel) { return {pixel.X + 0.5, pixel.Y + 0.5}; }

// Looks up every bit of the three inputs in the truth table, a byte at a time. For 0xCC, results
// 2, 3, 6 and 7 are 0xFF and the others 0, so from(2) and from(6) give 0xFF, from(0) and from(4)
// give 0, and what comes out is the source byte.
VELK_VECTORIZED void Combine(uint8_t table, const uint8_t* __restrict pattern, const uint8_t* __restrict source,
                             ByteSpan destination) {
    std::array<uint8_t, 8> results{};
    for (size_t i = 0; i < results.size(); ++i) results[i] = table >> i & 1 ? 0xFF : 0;
    // Takes the bits of ifSet where `bits` has ones and those of ifClear elsewhere. It has no
    // branch, which lets the loop below be vectorised.
    const auto choose = [](uint8_t bits, uint8_t ifClear, uint8_t ifSet) -> uint8_t {
        return ifClear ^ ((ifClear ^ ifSet) & bits);
    };
    for (size_t i = 0; i < destination.size(); ++i) {
        const auto from = [&](size_t first) { return choose(destination[i], results[first], results[first + 1]); };
        destination[i] = choose(pattern[i], choose(source[i], from(0), from(2)), choose(source[i], from(4), from(6)));
    }
}

// What an ink would make of the pixels, which themselves stay as they are.
std::span<const Bgr> Preview(const Ink& ink, TPoint start, std::span<const Bgr> pixels, std::vector<Bgr>& room) {
    // The copy matters because an ink may read or keep what is there, as a hatch without a
    // background does. The returned span points into `room` and lasts only until that is next
    // changed.
    room.assign(pixels.begin(), pixels.end());
    if (ink) ink.Paint(start, room);
    return room;
}

}  // namespace

Ink SolidInk(Bgr color) {
    return {[color](TPoint, std::span<Bgr> pixels) { FillRun(pixels, color); }, kSolidCost};
}

Ink HatchInk(Hatch hatch, Bgr color, std::optional<Bgr> background, int cell) {
    const auto paint = [=](TPoint start, std::span<Bgr> pixels) {
        ForEachInCells(start.X, pixels, cell, [&, y = start.Y / cell](Bgr& pixel, int x) {
            pixel = IsOnHatch(hatch, x, y) ? color : background.value_or(pixel);
        });
    };
    return {paint, kPatternCost};
}

Ink TileInk(const TBitmap& tile, std::optional<std::array<Bgr, 2>> colors, TPoint origin, int cell) {
    const auto paint = [=, &tile](TPoint start, std::span<Bgr> pixels) {
        const std::span<const Bgr> row = tile.Row(Wrap(start.Y / cell - origin.Y / cell, tile.GetHeight()));
        // Puts the first dot of the tile on the cell of the origin. With the origin at 6, a cell
        // of 3 and a tile 8 wide, the shift is 6, so cell 2 reads dot (2 + 6) % 8 = 0.
        const int shift = Wrap(-origin.X / cell, tile.GetWidth());
        ForEachInCells(start.X, pixels, cell, [&](Bgr& pixel, int x) {
            const Bgr dot = row[(x + shift) % tile.GetWidth()];
            // Any dot that is not exactly black takes the second colour.
            pixel = colors ? (*colors)[dot != kBlack] : dot;
        });
    };
    return {paint, kPatternCost};
}

Ink GradientInk(const std::array<GradientVertex, 3>& triangle) {
    const auto& [a, b, c] = triangle;
    // Turns a place into the shares of b and c, and a has the rest: b itself gives (1, 0). A
    // triangle without area has no inverse, so both shares are 0 and every pixel takes the colour
    // of a.
    const Transform toWeights = Transform{b.Place - a.Place, c.Place - a.Place, a.Place}.Inverse();
    const auto paint = [toWeights, first = a.Color, second = b.Color, third = c.Color](TPoint start,
                                                                                       std::span<Bgr> pixels) {
        Point weights = toWeights(CentreOf(start));
        const auto mix = [&](uint8_t Bgr::*channel) {
            const double base = first.*channel;
            // A pixel whose centre lies outside the triangle has shares that can push the mixture
            // beyond a byte.
            return ClampByte(
                Trunc(base + (second.*channel - base) * weights.X + (third.*channel - base) * weights.Y + 0.5));
        };
        for (Bgr& pixel : pixels) {
            pixel = {mix(&Bgr::B), mix(&Bgr::G), mix(&Bgr::R)};
            weights = weights + toWeights.Across;
        }
    };
    return {paint, kGradientCost};
}

Ink ImageInk(const TBitmap& image, const Transform& toImage) {
    const auto paint = [&image, toImage](TPoint start, std::span<Bgr> pixels) {
        const DibSection& section = image.Section();
        // Pixels are read straight from memory as three bytes each, so the image has to be 24-bit.
        const uint8_t* rows = section.Memory().data();
        const size_t rowBytes = section.RowBytes();
        const TSize size = section.Size();
        Point place = toImage(CentreOf(start));
        for (Bgr& pixel : pixels) {
            // Places beyond the image repeat its border pixels.
            const size_t x = std::clamp(Trunc(place.X), 0, size.Width - 1),
                         y = std::clamp(Trunc(place.Y), 0, size.Height - 1);
            std::memcpy(&pixel, rows + y * rowBytes + x * sizeof pixel, sizeof pixel);
            // An affine map moves by the same step for every pixel, so the full transform is
            // needed only once a run.
            place = place + toImage.Across;
        }
    };
    // Walking an image other than along its rows misses the cache at every step.
    return {paint, toImage.Across.Y == 0 ? kImageCost : 4 * kImageCost};
}

Ink BlendInk(const TBitmap& image, const TBitmap& opacity, const Transform& toImage) {
    const Ink colorInk = ImageInk(image, toImage), opacityInk = ImageInk(opacity, toImage);
    // The scratch rows live in the closure and are reused from run to run, so one ink must not
    // paint two runs at the same time.
    auto paint = [=, colorRoom = std::vector<Bgr>(), opacityRoom = std::vector<Bgr>()](TPoint start,
                                                                                       std::span<Bgr> pixels) mutable {
        const std::span<const Bgr> colors = Preview(colorInk, start, pixels, colorRoom);
        const std::span<const Bgr> opacities = Preview(opacityInk, start, pixels, opacityRoom);
        for (size_t x = 0; x < pixels.size(); ++x) {
            // With an opacity of 102, a destination of 200 is darkened to 120 before the colour is
            // added. G stands for all channels because the opacities are gray.
            const Bgr over = colors[x], under = Mix(pixels[x], kBlack, opacities[x].G);
            pixels[x] = {ClampByte(over.B + under.B), ClampByte(over.G + under.G), ClampByte(over.R + under.R)};
        }
    };
    return {std::move(paint), kBlendCost + 2 * colorInk.PixelCost};
}

Ink CombinedInk(RasterOperation operation, Ink pattern, Ink source) {
    if (operation == kCopyPattern) return pattern;
    if (operation == kCopySource) return source;
    if (operation == kKeepDestination || (operation.UsesPattern() && !pattern) || (operation.UsesSource() && !source))
        return {};
    // A pattern that the operation ignores would still be painted and add to the cost.
    if (!operation.UsesPattern()) pattern = {};

    const double cost = kCombineCost + pattern.PixelCost + source.PixelCost;
    auto paint = [operation, pattern = std::move(pattern), source = std::move(source), patternRoom = std::vector<Bgr>(),
                  sourceRoom = std::vector<Bgr>()](TPoint start, std::span<Bgr> pixels) mutable {
        Combine(operation.Table(), ViewAs<uint8_t>(Preview(pattern, start, pixels, patternRoom)).data(),
                ViewAs<uint8_t>(Preview(source, start, pixels, sourceRoom)).data(), ViewAs<uint8_t>(pixels));
    };
    return {std::move(paint), cost};
}

}  // namespace velk::metafile
