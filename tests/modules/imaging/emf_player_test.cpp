#include <cmath>

#include "modules/imaging/metafile/playback.h"
#include "platform/base/byte_writer.h"
#include "support/dib_files.h"
#include "support/metafiles.h"

namespace velk {
namespace {

using enum EmfType;

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr int64_t kNullBrush = 0x80000005, kNullPen = 0x80000008, kGeometric = 0x10000, kFlatCaps = 0x200;

int64_t Real(float value) { return std::bit_cast<uint32_t>(value); }
Bytes Select(int64_t index) { return Emf(SelectObject, {index}); }
Bytes Rect(TRect r, EmfType type = Rectangle) { return Emf(type, {r.Left, r.Top, r.Right, r.Bottom}); }
Bytes UseBrush(TColor color, int style = 0, int hatch = 0) {
    return Join({Emf(CreateBrushIndirect, {1, style, color, hatch}), Select(1)});
}
Bytes Line(TPoint from, TPoint to) { return Join({Emf(MoveTo, {from.X, from.Y}), Emf(LineTo, {to.X, to.Y})}); }
Bytes InPath(const Bytes& records) { return Join({Emf(BeginPath), records, Emf(EndPath)}); }

Bytes UsePen(int64_t style, int64_t width, const Fields& dashes = {}) {
    Fields fields{2, 0, 0, 0, 0, style, width, 0, kBlue, 0, std::ssize(dashes)};
    fields.insert(fields.end(), dashes.begin(), dashes.end());
    return Join({Emf(ExtCreatePen, fields), Select(2)});
}

Bytes UseFont(int height, int escapement = 0) {
    return Join({Emf(CreateFont, {3, height, 0, escapement, 0, 400, 0, 0}, Bytes(64)), Select(3)});
}

// Two letters H.
Bytes Letters(TPoint place, int advance) {
    return Emf(ExtTextOutW,
               {0, 0, 0, 0, 1, 0, 0, place.X, place.Y, 2, 76, 0, 0, 0, 0, 0, 80, 0x00480048, advance, advance});
}

// Stretches two 32-bit pixels over the 4 x 2 picture.
Bytes Transfer(EmfType type, int64_t how, uint32_t left, uint32_t right) {
    return Emf(type, {0, 0, 0, 0, 0, 0, 4, 2, how, 0, 0, Real(1), 0, 0, Real(1), 0, 0, 0, 0, 108, 40, 148, 8, 2, 1},
               Join({DibHead({.Size = {2, 1}, .Bits = 32}), ByteWriter().U32LE(left).U32LE(right).Finish()}));
}

// Shapes are red and have no outline, unless the records say otherwise.
Picture Rendered(TSize size, const Bytes& records) {
    return PictureOf(metafile::Render(EmfFile(size, Join({Select(kNullPen), UseBrush(kRed), records}))));
}

using Case = std::tuple<const char*, Bytes, const char*>;

void ExpectSketches(std::initializer_list<Case> cases) {
    for (const auto& [name, records, sketch] : cases) {
        const Picture expected = Sketch(sketch);
        EXPECT_TRUE(LooksLike(Rendered(expected.Size, records), expected, 8)) << name;
    }
}

TEST(EmfPlayer, MapsLogicalUnits) {
    const Bytes doubled = Emf(SetWorldTransform, {Real(2), 0, 0, Real(1), 0, 0}), dot = Rect({0, 0, 1, 1});
    const auto shifted = [](int order) {
        return Emf(ModifyWorldTransform, {Real(1), 0, 0, Real(1), Real(1), 0, order});
    };
    const auto scaled = [](int mode) {
        return Join({Emf(SetMapMode, {mode}), Emf(SetWindowExt, {1, 1}), Emf(SetViewportExt, {3, 2})});
    };
    ExpectSketches({
        {"text mode ignores extents", Join({scaled(1), dot}), "RWWW/WWWW"},
        {"isotropic", Join({scaled(7), dot}), "RRWW/RRWW"},
        {"anisotropic", Join({scaled(8), dot}), "RRRW/RRRW"},
        {"twips, y up", Join({Emf(SetMapMode, {6}), Emf(SetViewportOrg, {0, 2}), Rect({15, 0, 45, 15})}), "WWWW/WRRW"},
        {"change before the world transform", Join({doubled, shifted(2), dot}), "WWRR"},
        {"change after it", Join({doubled, shifted(3), dot}), "WRRW"},
        {"restore by level", Join({Emf(SaveDc), doubled, Emf(SaveDc), Emf(RestoreDc, {-3}), Emf(RestoreDc, {1}), dot}),
         "RWWW"},
    });
}

TEST(EmfPlayer, FillsAndStrokes) {
    const Bytes overlapping = Join({InPath(Join({Rect({0, 0, 3, 1}), Rect({1, 0, 4, 1})})), Emf(FillPath)});
    const Bytes corner = Join({Line({0, 1}, {3, 1}), Emf(LineTo, {3, 4})});
    ExpectSketches({
        {"alternate", overlapping, "RWWR"},
        {"winding", Join({Emf(SetPolyFillMode, {2}), overlapping}), "RRRR"},
        {"triangles meet without a seam",
         Emf(PolyPolygon, {0, 0, 0, 0, 2, 6, 3, 3, 0, 0, 4, 0, 0, 2, 4, 2, 4, 0, 0, 2}), "RRRR/RRRR"},
        {"hairlines are sharp, also at the far edge", Join({UsePen(0, 1), Select(kNullBrush), Rect({0, 0, 4, 3})}),
         "BBBB/BWWB/BBBB"},
        {"dashes", Join({UsePen(kGeometric | kFlatCaps | 7, 2, {2, 1}), Line({0, 1}, {6, 1})}), "BBWBBW/BBWBBW"},
        {"square caps", Join({UsePen(kGeometric | 0x100, 2), Line({2, 1}, {3, 1})}), "WBBBW/WBBBW"},
        {"the lines of a path are joined",
         Join({UsePen(kGeometric | kFlatCaps | 0x2000, 2), InPath(corner), Emf(StrokePath)}), "BBBB/BBBB/WWBB/WWBB"},
        {"hatch over a transparent background",
         Join({Rect({0, 0, 6, 1}), Emf(SetBkMode, {1}), UseBrush(kBlue, 2, 1), Rect({0, 0, 6, 1})}), "RRRRBR"},
        {"exclusive or", Join({Emf(SetRop2, {7}), Rect({0, 0, 2, 1}), Rect({1, 0, 3, 1})}), "CWCW"},
        {"gradient", Emf(GradientFill, {0, 0, 0, 0, 2, 1, 0, 0, 0, 0x20002000, 0x2000, 2, 1, 0x60006000, 0x6000, 0, 1}),
         "0P"},
    });
}

TEST(EmfPlayer, Clips) {
    const Bytes all = Rect({-9, -9, 99, 99}), leftHalf = Rect({0, 0, 2, 1}, IntersectClipRect);
    const auto middle = [](int mode) {
        return Emf(ExtSelectClipRegion, {48, mode, 32, 1, 1, 16, 0, 0, 0, 0, 1, 0, 3, 1});
    };
    ExpectSketches({
        {"and", Join({leftHalf, middle(1), all}), "WRWW"},
        {"or", Join({leftHalf, middle(2), all}), "RRRW"},
        {"exclusive or", Join({leftHalf, middle(3), all}), "RWRW"},
        {"a region is in device units", Join({Emf(SetWindowOrg, {5, 0}), middle(5), all}), "WRRW"},
        {"a reset ends at the outer clip",
         Join({leftHalf, Emf(SetMetaRegion), middle(1), Emf(ExtSelectClipRegion, {0, 5}), all}), "RRWW"},
        {"path",
         Join({InPath(Join({Rect({0, 0, 1, 1}), Rect({2, 0, 3, 1})})), Emf(SelectClipPath, {5}),
               Emf(OffsetClipRegion, {1, 0}), all}),
         "WRWR"},
    });
}

TEST(EmfPlayer, BlendsBitmaps) {
    const Bytes ground = Rect({0, 0, 4, 2});
    ExpectSketches({
        {"by their own alpha", Join({ground, Transfer(AlphaBlend, 0x01FF0000, 0xFF0000FF, 0)}), "BBRR/BBRR"},
        {"by a constant", Transfer(AlphaBlend, 0x00BF0000, 0, 0xFFFFFF), "@@WW/@@WW"},
        {"by a key colour", Join({ground, Transfer(TransparentBlt, kBlue, 0x0000FF, 0x00FF00)}), "RRGG/RRGG"},
    });
}

TRect InkedArea(const Picture& picture) {
    TRect area{picture.Size.Width, picture.Size.Height, 0, 0};
    for (int y = 0; y < picture.Size.Height; ++y)
        for (int x = 0; x < picture.Size.Width; ++x)
            if (picture.At(x, y).G < 128)
                area = {std::min(area.Left, x), std::min(area.Top, y), std::max(area.Right, x + 1),
                        std::max(area.Bottom, y + 1)};
    return area;
}

// At size 20 an H is about 14 pixels high and inks the columns 2 to 13; the line reaches 18 above its baseline.
TEST(EmfPlayer, PlacesText) {
    const Bytes baseline = Emf(SetTextAlign, {24}), text = Letters({50, 50}, 20);
    const std::tuple<const char*, Bytes, TRect> cases[] = {
        {"top left", text, {52, 54, 83, 68}},
        {"centred on the baseline", Join({Emf(SetTextAlign, {24 | 6}), text}), {32, 36, 63, 50}},
        {"turned anticlockwise", Join({baseline, UseFont(-20, 900), text}), {36, 17, 50, 48}},
        {"upright though the y axis points up",
         Join({baseline, Emf(SetMapMode, {8}), Emf(SetViewportExt, {1, -1}), Letters({50, -50}, 20)}),
         {52, 36, 83, 50}},
        {"following the position",
         Join({Emf(SetTextAlign, {24 | 1}), Emf(MoveTo, {10, 30}), text, text}),
         {12, 16, 83, 30}},
    };
    for (const auto& [name, records, expected] : cases) {
        const TRect area = InkedArea(Rendered({100, 100}, Join({UseFont(-20), records})));
        for (const auto side : {&TRect::Left, &TRect::Top, &TRect::Right, &TRect::Bottom})
            EXPECT_NEAR(area.*side, expected.*side, 2) << name;
    }
}

TEST(EmfPlayer, StopsAtWorkThatWouldNeverEnd) {
    const Bytes first = Rect({0, 0, 1, 1}), last = Join({UseBrush(kBlue), first});
    Fields tangle{0, 0, 0, 0, 200'000};
    for (int i = 0; i < 200'000; ++i) tangle.push_back(i * 37 % 100 | i % 2 * 99 << 16);
    const std::pair<const char*, Bytes> cases[] = {
        {"dashes", Join({UsePen(kGeometric | 7, 9000, {1, 1}), Line({0, 50}, {INT32_MAX, 50})})},
        {"crossing edges", Emf(Polygon16, tangle)},
        {"bitmap", Emf(StretchDib, {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 80, 40, 120, 2, 0, 0xCC0020, 9, 9},
                       Join({DibHead({.Size = {25000, 25000}, .Bits = 8, .Compression = 1}), {0, 1}}))},
    };
    for (const auto& [name, records] : cases)
        EXPECT_EQ(Rendered({100, 100}, Join({first, records, last})).At(0, 0), MakeRGB(255, 0, 0)) << name;
}

TEST(EmfPlayer, GoesOnAfterAbsurdNumbers) {
    const Bytes shapes = Join(
        {UsePen(kGeometric | 0x2000, UINT32_MAX), Rect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, Ellipse),
         Emf(AngleArc, {0, 0, UINT32_MAX, Real(NAN), Real(INFINITY)}), UseFont(INT32_MIN), Letters({0, 0}, INT32_MAX),
         Transfer(StretchBlt, 0x660046, 0, 0), Emf(Polygon, {0, 0, 0, 0, UINT32_MAX})});
    const Bytes wild = Emf(SetWorldTransform, {Real(1e38F), 0, 0, Real(1e-38F), Real(NAN), Real(INFINITY)});
    EXPECT_EQ(Rendered({2, 1}, Join({Emf(SaveDc), shapes, wild, shapes, Emf(RestoreDc, {-1}), Rect({0, 0, 2, 1})})),
              Sketch("RR"));
}

TEST(EmfPlayer, KeepsTheShapeOfAPictureBeyondTheLargestSize) {
    EXPECT_EQ(metafile::Render(EmfFile({16000, 20}, Rect({0, 0, 99, 9}))).GetSize(), (TSize{8000, 10}));
}

}  // namespace
}  // namespace velk
