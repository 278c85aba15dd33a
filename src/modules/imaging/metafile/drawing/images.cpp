#include "modules/imaging/metafile/drawing/images.h"

#include "platform/base/numbers.h"
#include "platform/graphics/canvas.h"

namespace velk::metafile {
namespace {

// For each pixel. Decoding is quicker than that, but a brush keeps the memory, and blending copies it.
constexpr double kDecodeCost = 12, kShrinkCost = 20;
constexpr Box kUnitSquare{{0, 0}, {1, 1}};

// On whole pixels of the picture an image stays sharp, and the bands of a large one meet without a seam.
Transform OnWholePixels(const DeviceContext& dc, const Transform& target, RasterOperation operation) {
    const Transform place = target.Then(dc.State.Map.ToPixels());
    if (!place.KeepsAxes()) return place;
    const double cell = dc.Cell();
    const auto snap = [&](double start, double length) {
        const double from = std::floor(start / cell + 0.5) * cell,
                     to = std::floor((start + length) / cell + 0.5) * cell;
        // A rule thinner than a pixel must not vanish; but strips that combine with the page must not overlap.
        const bool widen = from == to && length != 0 && !operation.UsesDestination();
        return widen ? std::pair(std::floor((start + length / 2) / cell) * cell, cell) : std::pair(from, to - from);
    };
    const auto [left, width] = snap(place.Origin.X, place.Across.X);
    const auto [top, height] = snap(place.Origin.Y, place.Down.Y);
    return Transform::Onto(Box::At({left, top}, {width, height}));
}

void FillPlace(DeviceContext& dc, const Transform& place, const Ink& ink) {
    Path path = dc.NewPath(place);
    path.AddBox(kUnitSquare);
    dc.Fill(path, ink);
}

Box BoxOf(TRect rect) { return {{1.0 * rect.Left, 1.0 * rect.Top}, {1.0 * rect.Right, 1.0 * rect.Bottom}}; }

void Shrink(TBitmap& bitmap, TRect part, TSize size) {
    if (bitmap.IsEmpty()) return;
    TBitmap reduced(size, pf24bit);
    TCanvas(reduced, StretchMode::HalfTone).CopyRect(TRect::Of(size), bitmap, part);
    bitmap = std::move(reduced);
}

// `pixelAt` gives the colour and the opacity for a column and a row.
Image MakeImage(TSize size, auto pixelAt) {
    Image image{{size, pf24bit}, {size, pf24bit}};
    for (int y = 0; y < size.Height; ++y) {
        const std::span<Bgr> colors = image.Colors.Row(y), opacities = image.Opacity.Row(y);
        for (int x = 0; x < size.Width; ++x) std::tie(colors[x], opacities[x]) = pixelAt(x, y);
    }
    return image;
}

}  // namespace

TBitmap StoredBitmap::Decode(WorkBudget& budget, DibAlpha alpha) const {
    budget.Spend(kDecodeCost * Header.Size.Width * Header.Size.Height);
    return DecodeDib(Header, Bits, alpha);
}

Box StoredBitmap::FromFirstRow(Box part) const {
    if (Header.TopDown) return part;
    return {{part.From.X, Header.Size.Height - part.To.Y}, {part.To.X, Header.Size.Height - part.From.Y}};
}

Box StoredBitmap::KeepBand(Box part, uint32_t firstRow, uint32_t rowCount) {
    Require(rowCount > 0, "band without rows");
    const Point extent = part.Extent();
    // Here the part always counts from the bottom, and the band from the first stored row.
    const double fromFirstRow = Header.TopDown ? Header.Size.Height - part.To.Y : part.From.Y;
    Header.Size.Height = static_cast<int>(std::min<int64_t>(Header.Size.Height, rowCount));
    return FromFirstRow(Box::At({part.From.X, fromFirstRow - firstRow}, extent));
}

StoredBitmap ReadStoredBitmap(const DeviceContext& dc, ByteView header, uint32_t usage, std::optional<ByteView> bits) {
    constexpr uint32_t kPaletteIndexes = 1;
    ByteReader in(header);
    const DibHeader parsed =
        ReadDibHeader(in, usage == kPaletteIndexes ? LogicalPalette(*dc.State.SelectedPalette) : std::nullopt);
    return {parsed, bits.value_or(in.Rest())};
}

Image FadedImage(const TBitmap& pixels, uint8_t opacity) {
    const auto fade = [&](Bgr color, uint8_t alpha) {
        return std::pair(Mix(kBlack, color, opacity), Mix(kBlack, MakeGray(alpha), opacity));
    };
    if (pixels.GetPixelFormat() != pf32bit)
        return MakeImage(pixels.GetSize(), [&](int x, int y) { return fade(pixels.Row(y)[x], UINT8_MAX); });
    return MakeImage(pixels.GetSize(), [&](int x, int y) {
        const Bgra pixel = pixels.Row<Bgra>(y)[x];
        return fade({pixel.B, pixel.G, pixel.R}, pixel.A);
    });
}

Image MaskedImage(const TBitmap& pixels, const TBitmap& mask, Bgr transparent) {
    Require(mask.GetSize() == pixels.GetSize(), "mask of another size");
    return MakeImage(pixels.GetSize(), [&](int x, int y) {
        return mask.Row(y)[x] == transparent ? std::pair(kBlack, kBlack) : std::pair(pixels.Row(y)[x], kWhite);
    });
}

void DrawImage(DeviceContext& dc, Image image, Box part, const Transform& target, RasterOperation operation) {
    const TRect held = Intersect(PixelsOf(part), TRect::Of(image.Colors.GetSize()));
    if (held.IsEmpty()) return;
    // Only where the image has pixels is anything drawn.
    const Transform heldInPart = Transform::Onto(BoxOf(held)).Then(Transform::Onto(part).Inverse());
    const Transform place = OnWholePixels(dc, heldInPart.Then(target), operation);

    Box source = BoxOf(held);
    const TSize needed{std::min(held.Width(), Trunc(std::ceil(place.Across.Length()))),
                       std::min(held.Height(), Trunc(std::ceil(place.Down.Length())))};
    if (needed.IsEmpty()) return;
    // Averaging would spoil the exact bits that a mask or its image needs.
    if (needed != held.Size() && !operation.UsesDestination()) {
        dc.Budget().Spend(kShrinkCost * needed.Width * needed.Height);
        Shrink(image.Colors, held, needed);
        Shrink(image.Opacity, held, needed);
        source = BoxOf(TRect::Of(needed));
    }

    const Transform toImage = place.Inverse().Then(Transform::Onto(source));
    FillPlace(dc, place,
              image.Opacity.IsEmpty()
                  ? CombinedInk(operation, dc.InkOf(dc.State.SelectedBrush), ImageInk(image.Colors, toImage))
                  : BlendInk(image.Colors, image.Opacity, toImage));
}

void DrawPattern(DeviceContext& dc, Box target, RasterOperation operation) {
    FillPlace(dc, OnWholePixels(dc, Transform::Onto(target), operation),
              CombinedInk(operation, dc.InkOf(dc.State.SelectedBrush)));
}

}  // namespace velk::metafile
