/*
 * Plays the records that transfer bitmaps or fill gradients, and reads the bitmaps of pattern
 * brushes. PlayEmfBitmap picks a function by type; that function reads the fields in their stored
 * order, turns them into an image, a source box and a target, and passes these to the drawing
 * functions. The bitmaps themselves are found by offsets from the start of the record, so opening
 * one does not move the reader of the fields.
 */
#include "modules/imaging/metafile/drawing/images.h"
#include "modules/imaging/metafile/records/emf_fields.h"

namespace velk::metafile {
namespace {

using enum EmfType;

// Where in its record a bitmap lies.
struct BitmapPlace {
    uint32_t HeaderOffset, HeaderSize, BitsOffset, BitsSize;

    // Braces evaluate their items from left to right, so the members must stay in the order of the
    // stored fields. Source::Read relies on this too.
    static BitmapPlace Read(EmfFields& in) { return {in.U32LE(), in.U32LE(), in.U32LE(), in.U32LE()}; }

    bool IsEmpty() const { return HeaderSize == 0; }
    StoredBitmap Open(const DeviceContext& dc, const EmfFields& in, uint32_t usage) const {
        return ReadStoredBitmap(dc, in.FromStart(HeaderOffset).TakeAtMost(HeaderSize), usage,
                                in.FromStart(BitsOffset).TakeAtMost(BitsSize));
    }
    // A bitmap whose bits only mean "clear" and "set", and which may come without any colours.
    TBitmap DecodeMonochrome(DeviceContext& dc, const EmfFields& in) const {
        // The usage does not matter here, because the colours are replaced before decoding.
        StoredBitmap bitmap = Open(dc, in, 0);
        bitmap.Header.Colors = GrayRamp(2);
        return bitmap.Decode(dc.Budget());
    }
};

// The fields that tell of the source of a block transfer.
struct Source {
    Transform ToPixels;
    TColor Background;
    uint32_t Usage;
    BitmapPlace Place;

    static Source Read(EmfFields& in) { return {in.NextTransform(), in.U32LE(), in.U32LE(), BitmapPlace::Read(in)}; }

    TBitmap Decode(DeviceContext& dc, const EmfFields& in, DibAlpha alpha = DibAlpha::OverWhite) const {
        return Place.Open(dc, in, Usage).Decode(dc.Budget(), alpha);
    }
    // Maps both corners of the part from the source's own units to its pixels. A transform left at
    // zero has the determinant 0, and the part is then taken as pixels already.
    Box PixelsOf(Box part) const {
        // Not every writer fills the transform in.
        return ToPixels.Determinant() == 0 ? part : Box{ToPixels(part.From), ToPixels(part.To)};
    }
};

// The source with the mask that follows it, if there is one; the mask's other bits let the destination stay.
Image ReadMaskedSource(DeviceContext& dc, EmfFields in, const Source& source, Bgr keptBits) {
    // The reader must stand right behind the source's fields. It is a copy, so the caller's
    // position stays.
    in.Skip(3 * sizeof(uint32_t));  // The mask's corner and usage.
    const BitmapPlace mask = BitmapPlace::Read(in);
    if (mask.IsEmpty()) return {source.Decode(dc, in)};
    return MaskedImage(source.Decode(dc, in), mask.DecodeMonochrome(dc, in), keptBits);
}

void PlayBlockTransfer(DeviceContext& dc, EmfType type, EmfFields in) {
    const Box target = in.SkipBounds().NextCornerAndExtent();
    // A raster operation, two of them, a way of blending or a colour, by the type of the record.
    const uint32_t how = in.U32LE();
    const Point corner = in.NextPoint();
    const Source source = Source::Read(in);
    // Worked out for every type, but AlphaBlend and TransparentBlt make no use of it.
    const auto operation = RasterOperation::FromTernaryCode(how);
    // Leaves before the bitmap is opened, as such a record need not carry one.
    if ((type == BitBlt || type == StretchBlt) && !operation.UsesSource()) return DrawPattern(dc, target, operation);
    if (type == MaskBlt && source.Place.IsEmpty()) return;

    // BitBlt and MaskBlt store no source size and take that of the target, with its signs removed;
    // the target itself keeps them. The other types store the size behind the source's fields. For
    // MaskBlt nothing is read here, which leaves the reader at the mask.
    const Point extent = type == BitBlt || type == MaskBlt ? target.Ordered().Extent() : in.NextPoint();
    const auto draw = [&](Image image, RasterOperation with) {
        DrawImage(dc, std::move(image), source.PixelsOf(Box::At(corner, extent)), Transform::Onto(target), with);
    };
    if (type == AlphaBlend) {
        // The lowest bit of the top byte says whether the pixels have their own alpha, and the
        // byte below fades the whole image. 0x01800000 keeps the alpha and fades by 128.
        const bool hasAlpha = (how >> 24 & 1) != 0;
        draw(FadedImage(source.Decode(dc, in, hasAlpha ? DibAlpha::Keep : DibAlpha::OverWhite), how >> 16 & 0xFF),
             kCopySource);
    } else if (type == TransparentBlt) {
        const TBitmap pixels = source.Decode(dc, in);
        // The picture is its own mask: where it has the given colour, the destination stays.
        draw(MaskedImage(pixels, pixels, dc.State.ColorOf(how)), kCopySource);
    } else if (type == MaskBlt) {
        // The operation only decides which bits of the mask keep the destination: the white ones
        // if it is kKeepDestination, otherwise the black ones.
        draw(ReadMaskedSource(dc, in, source, operation == kKeepDestination ? kWhite : kBlack), kCopySource);
    } else {
        draw({source.Decode(dc, in)}, operation);
    }
}

void PlayParallelogram(DeviceContext& dc, EmfFields in) {
    const Point corner = in.SkipBounds().NextPoint(), right = in.NextPoint(), below = in.NextPoint();
    const Box part = in.NextCornerAndExtent();
    const Source source = Source::Read(in);
    // The axes of the transform are the two edges that leave the first corner. Corners at (10,
    // 10), (30, 10) and (10, 50) give the axes (20, 0) and (0, 40).
    DrawImage(dc, ReadMaskedSource(dc, in, source, kBlack), source.PixelsOf(part),
              {right - corner, below - corner, corner}, kCopySource);
}

void PlayDib(DeviceContext& dc, EmfType type, EmfFields in) {
    const Point corner = in.SkipBounds().NextPoint();
    const Box part = in.NextCornerAndExtent();
    const BitmapPlace place = BitmapPlace::Read(in);
    const uint32_t usage = in.U32LE();
    if (type == SetDibToDevice) {
        const uint32_t firstRow = in.U32LE(), rowCount = in.U32LE();
        StoredBitmap bitmap = place.Open(dc, in, usage);
        const Box inBand = bitmap.KeepBand(part, firstRow, rowCount);
        // This record does not stretch: its size is in the dots of the device.
        const Mapping& map = dc.State.Map;
        // The target must be in logical units, so the size goes from dots to pixels and back
        // through the inverse of the whole mapping. If a dot is half a pixel and a unit a tenth,
        // 100 dots are 50 pixels and thus 500 units.
        const Point extent = map.ToPixels().Inverse().Vector(map.DeviceToPixels().Vector(part.Extent()));
        return DrawImage(dc, {bitmap.Decode(dc.Budget())}, inBand, Transform::Onto(Box::At(corner, extent)),
                         kCopySource);
    }
    const auto operation = RasterOperation::FromTernaryCode(in.U32LE());
    const Box target = Box::At(corner, in.NextPoint());
    if (!operation.UsesSource()) return DrawPattern(dc, target, operation);
    const StoredBitmap bitmap = place.Open(dc, in, usage);
    DrawImage(dc, {bitmap.Decode(dc.Budget())}, bitmap.FromFirstRow(part), Transform::Onto(target), operation);
}

void PlayGradient(DeviceContext& dc, EmfFields in) {
    enum : uint8_t { kAcross, kDown, kTriangles };
    constexpr size_t kVertexSize = 16;
    const uint32_t vertexCount = in.SkipBounds().U32LE(), shapeCount = in.U32LE(), mode = in.U32LE();
    // The product is taken in 64 bits: 0x10000000 vertices would wrap to 0 bytes in 32. Afterwards
    // the reader stands at the indexes of the shapes.
    const ByteReader vertices(in.Take(uint64_t{vertexCount} * kVertexSize));
    const auto nextVertex = [&] {
        // Shapes name their vertices by index, so several can share one.
        ByteReader vertex = vertices.At(uint64_t{in.U32LE()} * kVertexSize);
        // Channels have 16 bits, of which the upper eight are kept: 0xFF00 becomes 255.
        const auto channel = [&] { return static_cast<uint8_t>(vertex.U16LE() >> 8); };
        const Point place = ReadPoint<int32_t>(vertex);
        // Read into variables first, since the order in which a call's arguments are evaluated is
        // not fixed.
        const uint8_t red = channel(), green = channel(), blue = channel();
        return GradientVertex{place, MakeRGB(red, green, blue)};
    };
    for (uint32_t i = 0; i < shapeCount; ++i) {
        const GradientVertex a = nextVertex(), b = nextVertex();
        if (mode == kTriangles) {
            const GradientVertex c = nextVertex();
            FillGradient(dc, std::array{a.Place, b.Place, c.Place}, {a, b, c});
        } else {
            // A rectangle is given by two opposite corners, and the third vertex repeats the first
            // one's colour where the colour must not change. With a at (0, 0) and b at (100, 40),
            // kAcross puts it at (0, 40), so that the colour varies with x alone.
            const Point beside{b.Place.X, a.Place.Y}, below{a.Place.X, b.Place.Y};
            FillGradient(dc, std::array{a.Place, beside, b.Place, below},
                         {a, b, {mode == kAcross ? below : beside, a.Color}});
        }
    }
}

}  // namespace

void PlayEmfBitmap(DeviceContext& dc, EmfType type, EmfFields in) {
    switch (type) {
        case BitBlt:
        case StretchBlt:
        case MaskBlt:
        case AlphaBlend:
        case TransparentBlt: return PlayBlockTransfer(dc, type, in);
        case PlgBlt: return PlayParallelogram(dc, in);
        case SetDibToDevice:
        case StretchDib: return PlayDib(dc, type, in);
        case GradientFill: return PlayGradient(dc, in);
        default: return;
    }
}

Brush ReadEmfPatternBrush(DeviceContext& dc, EmfType type, EmfFields in) {
    const uint32_t usage = in.U32LE();
    const BitmapPlace place = BitmapPlace::Read(in);
    const StoredBitmap bitmap = place.Open(dc, in, usage);
    // A bitmap with more bits per pixel keeps its colours, even if the record asks for a
    // monochrome brush.
    if (type == CreateMonoBrush && bitmap.Header.BitsPerPixel == 1)
        return MakePatternBrush(place.DecodeMonochrome(dc, in), true);
    return MakePatternBrush(bitmap.Decode(dc.Budget()), false);
}

}  // namespace velk::metafile
