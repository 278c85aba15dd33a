/*
 * Builds EMF files record by record, plays them with metafile::Render and compares the pixels with
 * small sketches. The helpers at the top lay out the raw fields of common records; Rendered puts a
 * null pen and a red brush in front of them, and ExpectSketches takes the picture's size from the
 * expected sketch. Larger pictures are probed at single pixels or by the area that text covers.
 * The last tests feed in records with extreme numbers or endless work.
 */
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

// Record fields are integers, so a float goes in as its bit pattern. Passing through uint32_t
// keeps a negative float from being sign-extended in the 64-bit field.
int64_t Real(float value) { return std::bit_cast<uint32_t>(value); }
Bytes Select(int64_t index) { return Emf(SelectObject, {index}); }
Bytes Rect(TRect r, EmfType type = Rectangle) { return Emf(type, {r.Left, r.Top, r.Right, r.Bottom}); }
// Brushes made here take object index 1, UsePen takes 2 and UseFont 3. Tests that need a further
// object use higher numbers so as not to replace one of these.
Bytes UseBrush(TColor color, int style = 0, int hatch = 0) {
    return Join({Emf(CreateBrushIndirect, {1, style, color, hatch}), Select(1)});
}
Bytes Line(TPoint from, TPoint to) { return Join({Emf(MoveTo, {from.X, from.Y}), Emf(LineTo, {to.X, to.Y})}); }
Bytes InPath(const Bytes& records) { return Join({Emf(BeginPath), records, Emf(EndPath)}); }

Bytes UsePen(int64_t style, int64_t width, const Fields& dashes = {}) {
    // The four zeros after the index are the offsets and sizes of a pen bitmap, which is absent.
    // The last field counts the dash lengths that follow, so it must match them.
    Fields fields{2, 0, 0, 0, 0, style, width, 0, kBlue, 0, std::ssize(dashes)};
    fields.insert(fields.end(), dashes.begin(), dashes.end());
    return Join({Emf(ExtCreatePen, fields), Select(2)});
}

Bytes UseFont(int height, int escapement = 0) {
    // A negative height asks for the size of the characters rather than of the line cell. The
    // escapement is in tenths of a degree, and the 64 zero bytes are an empty face name of 32
    // UTF-16 units.
    return Join({Emf(CreateFont, {3, height, 0, escapement, 0, 400, 0, 0}, Bytes(64)), Select(3)});
}

// Two letters H.
Bytes Letters(TPoint place, int advance) {
    // Offsets count from the start of the record with its 8-byte header: 17 fields end at 8 + 68 =
    // 76, where the two UTF-16 letters lie, and the advances follow at 80. A field added in front
    // would shift both offsets.
    return Emf(ExtTextOutW,
               {0, 0, 0, 0, 1, 0, 0, place.X, place.Y, 2, 76, 0, 0, 0, 0, 0, 80, 0x00480048, advance, advance});
}

// Stretches two 32-bit pixels over the 4 x 2 picture.
Bytes Transfer(EmfType type, int64_t how, uint32_t left, uint32_t right) {
    // The 25 fields end at 8 + 100 = 108, where the 40-byte bitmap header starts; the pixels
    // follow at 148. The meaning of "how" depends on the type: a raster operation, a blend
    // function or a key colour.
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
        // A tolerance of 8 a channel allows for rounding in the drawing, but not for a wrong
        // colour.
        EXPECT_TRUE(LooksLike(Rendered(expected.Size, records), expected, 8)) << name;
    }
}

TEST(EmfPlayer, MapsLogicalUnits) {
    // World transforms list the matrix row by row, so the first Real(2) doubles x alone. The dot
    // covers one logical unit and shows the whole mapping by where it lands.
    const Bytes doubled = Emf(SetWorldTransform, {Real(2), 0, 0, Real(1), 0, 0}), dot = Rect({0, 0, 1, 1});
    // Order 2 applies the shift before the doubling: x from 0 to 1 becomes 1 to 2, then 2 to 4.
    // Order 3 applies it after: 0 to 2, then 1 to 3.
    const auto shifted = [](int order) {
        return Emf(ModifyWorldTransform, {Real(1), 0, 0, Real(1), Real(1), 0, order});
    };
    // One window unit is stretched to 3 by 2 pixels. The isotropic mode has to use the smaller
    // factor for both axes, which gives 2 by 2.
    const auto scaled = [](int mode) {
        return Join({Emf(SetMapMode, {mode}), Emf(SetWindowExt, {1, 1}), Emf(SetViewportExt, {3, 2})});
    };
    // In twips a pixel at 96 dots per inch is 1440 / 96 = 15 units, so 15 to 45 covers columns 1
    // and 2. In the restore case -3 goes back further than the two saved states and is ignored,
    // while 1 returns to the state before the doubling.
    ExpectSketches({
        {"text mode ignores extents", Join({scaled(1), dot}), "RWWW/WWWW"},
        {"isotropic", Join({scaled(7), dot}), "RRWW/RRWW"},
        {"anisotropic", Join({scaled(8), dot}), "RRRW/RRRW"},
        {"twips, y up", Join({Emf(SetMapMode, {6}), Emf(SetViewportOrg, {0, 2}), Rect({15, 0, 45, 15})}), "WWWW/WRRW"},
        {"change before the world transform", Join({doubled, shifted(2), dot}), "WWRR"},
        {"change after it", Join({doubled, shifted(3), dot}), "WRRW"},
        {"world transform reset", Join({doubled, Emf(ModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1}), dot}), "RWWW"},
        {"world transform replaced", Join({Emf(ModifyWorldTransform, {Real(2), 0, 0, Real(1), 0, 0, 4}), dot}), "RRWW"},
        {"restore by level", Join({Emf(SaveDc), doubled, Emf(SaveDc), Emf(RestoreDc, {-3}), Emf(RestoreDc, {1}), dot}),
         "RWWW"},
    });
}

TEST(EmfPlayer, FillsAndStrokes) {
    // The two rectangles share columns 1 and 2. Alternate filling counts two crossings there and
    // leaves them empty, while winding adds both turns and fills them.
    const Bytes overlapping = Join({InPath(Join({Rect({0, 0, 3, 1}), Rect({1, 0, 4, 1})})), Emf(FillPath)});
    // A mitred corner also fills the outer square at the turn, which would stay white if the two
    // lines were stroked apart.
    const Bytes corner = Join({Line({0, 1}, {3, 1}), Emf(LineTo, {3, 4})});
    // A pen 2 wide along y = 1 covers rows 0 and 1. Square caps add half the width at each end, so
    // a line from 2 to 3 inks columns 1 to 3. In PolyDraw 6 starts a figure, 2 draws a line and 3
    // draws one and closes. Exclusive or turns white into cyan under red, and a second pass turns
    // it back. The gradient is sampled at pixel centres: a quarter of the way from 0x20 to 0x60 is
    // 0x30, and three quarters is 0x50, written as the characters "0" and "P".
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
        {"outline and inside of a path", Join({UsePen(0, 1), InPath(Rect({0, 0, 4, 3})), Emf(StrokeAndFillPath)}),
         "BBBB/BRRB/BBBB"},
        {"an abandoned path draws nothing",
         Join({Emf(BeginPath), Rect({0, 0, 4, 1}), Emf(AbortPath), Emf(FillPath), Rect({0, 0, 1, 1})}), "RWWW"},
        {"points that say how they join",
         Join({Emf(CreatePen, {2, 0, 1, 0, kBlue}), Select(2),
               Emf(PolyDraw, {0, 0, 0, 0, 4, 0, 0, 3, 0, 3, 2, 0, 2}, {6, 2, 2, 3})}),
         "BBBB/BWWB/BBBB"},
        {"points that say how they join, in a path",
         Join({InPath(Emf(PolyDraw, {0, 0, 0, 0, 5, 1, 0, 0, 0, 4, 0, 4, 2, 0, 2}, {6, 6, 2, 2, 3})), Emf(FillPath)}),
         "RRRR/RRRR"},
        {"lines on from the position",
         Join({UsePen(0, 1), Emf(MoveTo, {0, 1}), Emf(PolylineTo, {0, 0, 0, 0, 1, 4, 1})}), "WWWW/BBBB"},
        {"a deleted object is not selected",
         Join({Emf(CreateBrushIndirect, {7, 0, kBlue, 0}), Emf(DeleteObject, {7}), Select(7), Rect({0, 0, 1, 1})}),
         "RWWW"},
        {"a closed figure",
         Join({UsePen(0, 1),
               InPath(Join({Line({0, 0}, {3, 0}), Emf(LineTo, {3, 2}), Emf(LineTo, {0, 2}), Emf(CloseFigure)})),
               Emf(StrokePath)}),
         "BBBB/BWWB/BBBB"},
        {"a widened path is filled",
         Join({UsePen(kGeometric | kFlatCaps, 2), InPath(Line({0, 1}, {4, 1})), Emf(WidenPath), Emf(FillPath)}),
         "RRRR/RRRR"},
        {"hatch over a transparent background",
         Join({Rect({0, 0, 6, 1}), Emf(SetBkMode, {1}), UseBrush(kBlue, 2, 1), Rect({0, 0, 6, 1})}), "RRRRBR"},
        {"hatch over an opaque background",
         Join({Emf(SetBkColor, {0x00FF00}), UseBrush(kBlue, 2, 1), Rect({0, 0, 6, 1})}), "GGGGBG"},
        {"exclusive or", Join({Emf(SetRop2, {7}), Rect({0, 0, 2, 1}), Rect({1, 0, 3, 1})}), "CWCW"},
        {"gradient", Emf(GradientFill, {0, 0, 0, 0, 2, 1, 0, 0, 0, 0x20002000, 0x2000, 2, 1, 0x60006000, 0x6000, 0, 1}),
         "0P"},
        {"gradient triangles", Emf(GradientFill, {0, 0, 0, 0,      4, 2, 2, 0,      0, 0, 0xFF00, 2, 0, 0, 0xFF00,
                                                  2, 1, 0, 0xFF00, 0, 1, 0, 0xFF00, 0, 1, 2,      0, 2, 3}),
         "BB"},
    });
}

TEST(EmfPlayer, DrawsWithStockObjectsAndPenStyles) {
    // The high bit marks a stock object, which is selected without being created first.
    const auto stock = [](int64_t number) { return Select(0x80000000 | number); };
    // Thin pens count their pattern in steps of 3 pixels: dots are 3 on and 3 off, and a dash with
    // a dot runs 9, 6, 3, 6. Their gaps take the background colour while the background mode is
    // opaque. Wide pens count in pen widths, so a dash of 3 and a gap of 1 make 6 and 2 pixels at
    // width 2.
    ExpectSketches({
        {"gray brushes",
         Join({stock(3), Rect({0, 0, 1, 1}), stock(4), Rect({1, 0, 2, 1}), stock(2), Rect({2, 0, 3, 1}), stock(1),
               Rect({3, 0, 4, 1})}),
         "@K\x80\xC0"},
        {"white pen", Join({stock(4), stock(6), Rect({0, 0, 3, 3})}), "WWW/WKW/WWW"},
        {"thin dots", Join({UsePen(2, 1), Line({0, 0}, {12, 0})}), "BBBWWWBBBWWW"},
        {"thin dots over the background colour",
         Join({Emf(SetBkColor, {0x00FF00}), UsePen(2, 1), Line({0, 0}, {12, 0})}), "BBBGGGBBBGGG"},
        {"thin dashes and dots", Join({UsePen(3, 1), Line({0, 0}, {24, 0})}), "BBBBBBBBBWWWWWWBBBWWWWWW"},
        {"wide dashes", Join({UsePen(kGeometric | kFlatCaps | 1, 2), Line({0, 1}, {8, 1})}), "BBBBBBWW/BBBBBBWW"},
    });
}

TEST(EmfPlayer, Clips) {
    // Drawing far past the picture's edges makes the result show the clip alone.
    const Bytes all = Rect({-9, -9, 99, 99}), leftHalf = Rect({0, 0, 2, 1}, IntersectClipRect);
    // The region is the rectangle from column 1 to 3, in 48 bytes: a 32-byte header and 16 bytes
    // for the rectangle. The mode combines it with the current clip: 1 intersects, 2 unites, 3
    // takes what lies in just one, and 5 replaces.
    const auto middle = [](int mode) {
        return Emf(ExtSelectClipRegion, {48, mode, 32, 1, 1, 16, 0, 0, 0, 0, 1, 0, 3, 1});
    };
    // With the left half at columns 0 and 1 and the region at 1 and 2, the first three modes give
    // column 1, columns 0 to 2, and columns 0 and 2. SetMetaRegion turns the left half into the
    // outer clip, so selecting an empty region with mode 5 takes away only what was added later.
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

// The first and the last two pixels of a row.
Fields WithRegion(Fields fields) {
    fields.insert(fields.end(), {32, 1, 2, 32, 0, 0, 4, 1, 0, 0, 1, 1, 2, 0, 4, 1});
    return fields;
}

TEST(EmfPlayer, PaintsPixelsAndRegions) {
    const Bytes blueBrush = Emf(CreateBrushIndirect, {4, 0, kBlue, 0});
    // Both start from equal extents of 2 by 1. Halving the window or doubling the viewport makes a
    // unit 2 pixels wide, so the dot fills two columns.
    const auto scaled = [](EmfType type, const Fields& factors) {
        return Join({Emf(SetMapMode, {8}), Emf(SetWindowExt, {2, 1}), Emf(SetViewportExt, {2, 1}), Emf(type, factors),
                     Rect({0, 0, 1, 1})});
    };
    ExpectSketches({
        {"pixel", Emf(SetPixel, {2, 0, kBlue}), "WWBW"},
        {"rectangle with square corners", Emf(RoundRect, {0, 0, 2, 1, 0, 0}), "RRWW"},
        {"window extent scaled", scaled(ScaleWindowExt, {1, 2, 1, 1}), "RRWW"},
        {"viewport extent scaled", scaled(ScaleViewportExt, {2, 1, 1, 1}), "RRWW"},
        {"lines", Join({UsePen(0, 1), Emf(PolyPolyline, {0, 0, 0, 0, 2, 4, 2, 2, 0, 0, 4, 0, 0, 1, 4, 1})}),
         "BBBB/BBBB"},
        {"region painted", Emf(PaintRegion, WithRegion({0, 0, 0, 0, 48})), "RWRR"},
        {"region filled", Join({blueBrush, Emf(FillRegion, WithRegion({0, 0, 0, 0, 48, 4}))}), "BWBB"},
        {"region framed", Join({blueBrush, Emf(FrameRegion, WithRegion({0, 0, 0, 0, 48, 4, 1, 1}))}), "BWBB"},
        {"region inverted", Emf(InvertRegion, WithRegion({0, 0, 0, 0, 48})), "KWKK"},
    });
}

TEST(EmfPlayer, DrawsBitmapsAsTheirRecordsSay) {
    // Bitmap pixels hold blue in the lowest byte, so 0xFF0000 is red here, the reverse of the
    // TColor constants used in other records.
    const Bytes redAndBlue =
        Join({DibHead({.Size = {2, 1}, .Bits = 32}), ByteWriter().U32LE(0xFF0000).U32LE(0x0000FF).Finish()});
    // 0x40 holds the bits 0 and 1 for the two pixels. In a two-colour brush a 0 takes the text
    // colour and a 1 the background colour, hence red and then white.
    const Bytes oneBit = Join({DibHead({.Size = {2, 1}, .Bits = 1}), {0x40, 0, 0, 0}});
    const Bytes all = Rect({0, 0, 4, 1});
    // The parallelogram names its upper left, upper right and lower left corners. Here the upper
    // left is at x = 4 and the upper right at 0, which mirrors the source. Moving the brush origin
    // by one pixel shifts the pattern of 2 pixels by half its period.
    ExpectSketches({
        {"rows set at their place",
         Emf(SetDibToDevice, {0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 76, 40, 116, 8, 0, 0, 1}, redAndBlue), "WRBW"},
        {"shrunk",
         Emf(StretchDib, {0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 80, 40, 120, 16, 0, 0xCC0020, 2, 1},
             Join({DibHead({.Size = {4, 1}, .Bits = 32}),
                   ByteWriter().U32LE(0xFF0000).U32LE(0xFF0000).U32LE(0xFF).U32LE(0xFF).Finish()})),
         "RBWW"},
        {"mirrored onto a parallelogram",
         Emf(PlgBlt, {0,       0, 0, 0, 4, 0,   0,  0,   4, 1, 0, 0, 2, 1, Real(1), 0, 0,
                      Real(1), 0, 0, 0, 0, 140, 40, 180, 8, 0, 0, 0, 0, 0, 0,       0},
             redAndBlue),
         "BBRR"},
        {"pattern brush", Join({Emf(CreateDibPatternBrush, {5, 0, 32, 40, 72, 8}, redAndBlue), Select(5), all}),
         "RBRB"},
        {"pattern moved by the brush origin",
         Join(
             {Emf(SetBrushOrg, {1, 0}), Emf(CreateDibPatternBrush, {5, 0, 32, 40, 72, 8}, redAndBlue), Select(5), all}),
         "BRBR"},
        {"two-colour brush in the text colour",
         Join({Emf(SetTextColor, {kRed}), Emf(CreateMonoBrush, {5, 0, 32, 40, 72, 4}, oneBit), Select(5), all}),
         "RWRW"},
    });
}

TEST(EmfPlayer, ShortTextDrawsAsTextWithOptions) {
    const auto drawn = [](const Bytes& text) { return Rendered({100, 100}, Join({UseFont(-20), text})); };
    // This record gives no advances, since its offset for them is 0, so the font's own are used,
    // as they are for the short records.
    const Picture full = drawn(Emf(ExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 50, 50, 2, 76, 0, 0, 0, 0, 0, 0, 0x00480048}));
    EXPECT_EQ(drawn(Emf(SmallTextOut, {50, 50, 2, 0x100, 1, 0, 0, 0x00480048})), full);
    // 0x100 says that no rectangle follows, and 0x200 that the letters are single bytes, so 0x4848
    // holds both.
    EXPECT_EQ(drawn(Emf(SmallTextOut, {50, 50, 2, 0x300, 1, 0, 0, 0x4848})), full);
    // Without this the comparisons would also pass if nothing were drawn at all.
    EXPECT_NE(full, Solid({100, 100}, kWhite));
}

TEST(EmfPlayer, BlendsBitmaps) {
    const Bytes ground = Rect({0, 0, 4, 2});
    // The mask marks the first pixel. The top byte of the operation applies where the mask is
    // clear and the next one where it is set; AA keeps the ground and CC copies the source. So
    // 0xAACC0020 takes the blue first pixel, and 0xCCAA0029 the green second one. Nothing is
    // stretched here, so the rest stays red.
    const auto masked = [](int64_t operations) {
        return Emf(MaskBlt, {0, 0, 0, 0, 0,   0,  4,   2, operations, 0, 0, Real(1), 0,  0,   Real(1),
                             0, 0, 0, 0, 128, 40, 168, 8, 0,          0, 0, 176,     40, 216, 4},
                   Join({DibHead({.Size = {2, 1}, .Bits = 32}),
                         ByteWriter().U32LE(0x0000FF).U32LE(0x00FF00).Finish(),
                         DibHead({.Size = {2, 1}, .Bits = 1}),
                         {0x80, 0, 0, 0}}));
    };
    // In the blend function the top byte turns on the pixels' own alpha and the next byte is a
    // constant alpha. 0xBF is 191, so black over white gives 255 - 191 = 64, the code of "@". The
    // key colour is a TColor, so kBlue matches the pixel 0x0000FF and lets the ground show.
    ExpectSketches({
        {"by their own alpha", Join({ground, Transfer(AlphaBlend, 0x01FF0000, 0xFF0000FF, 0)}), "BBRR/BBRR"},
        {"by a constant", Transfer(AlphaBlend, 0x00BF0000, 0, 0xFFFFFF), "@@WW/@@WW"},
        {"source where the mask is set", Join({ground, masked(0xAACC0020)}), "BRRR/RRRR"},
        {"source where the mask is clear", Join({ground, masked(0xCCAA0029)}), "RGRR/RRRR"},
        {"by a key colour", Join({ground, Transfer(TransparentBlt, kBlue, 0x0000FF, 0x00FF00)}), "RRGG/RRGG"},
    });
}

TEST(EmfPlayer, ArcsRunAnticlockwiseUnlessTheRecordsTurnThem) {
    // The chord from the ray to the right to the ray that points up.
    for (const bool clockwise : {false, true}) {
        // Anticlockwise the chord cuts off the small piece at the upper right, which holds (17,
        // 4). Clockwise it takes the remainder of the circle, with (5, 12), so one probe is red
        // and the other white each time.
        const Picture picture = Rendered(
            {20, 20}, Join({Emf(SetArcDirection, {clockwise ? 2 : 1}), Emf(Chord, {0, 0, 20, 20, 20, 10, 10, 0})}));
        EXPECT_EQ(picture.At(17, 4), clockwise ? kWhite : MakeRGB(255, 0, 0)) << clockwise;
        EXPECT_EQ(picture.At(5, 12), clockwise ? MakeRGB(255, 0, 0) : kWhite) << clockwise;
    }
}

// Finds the smallest rectangle around dark pixels, with right and bottom exclusive. The area
// starts inside out so that the first pixel sets all four sides; a blank picture returns it that
// way and fails the comparison.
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
    // Alignment 24 puts the place on the baseline, 6 centres the text and 1 starts at the current
    // position and moves it on.
    const Bytes baseline = Emf(SetTextAlign, {24}), text = Letters({50, 50}, 20);
    // From the place 50 the first letter inks from 52, and the second, 20 further on, ends at 70 +
    // 13 = 83. Centring takes off half of the total advance of 40. When following the position,
    // four letters run on from x = 10 and the place in the records is ignored, so the last one
    // ends at 70 + 13.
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
    // The red pixel comes before the costly record and the blue one after it, at the same place.
    // Red at the end shows that playback stopped there instead of skipping the record and going
    // on.
    const Bytes first = Rect({0, 0, 1, 1}), last = Join({UseBrush(kBlue), first});
    Fields tangle{0, 0, 0, 0, 200'000};
    // Packs x into the low and y into the high 16 bits. Since y jumps between 0 and 99 with each
    // point, nearly every edge spans the full height and crosses a great many others.
    for (int i = 0; i < 200'000; ++i) tangle.push_back(i * 37 % 100 | i % 2 * 99 << 16);
    // The dashes would number in the hundreds of millions, and two bytes of run-length data claim
    // a bitmap of 625 million pixels.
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
    // RestoreDc brings back the red brush, the null pen and the plain mapping saved before the
    // shapes, so the last rectangle covers whatever they left. Pure red proves that playback got
    // that far.
    EXPECT_EQ(Rendered({2, 1}, Join({Emf(SaveDc), shapes, wild, shapes, Emf(RestoreDc, {-1}), Rect({0, 0, 2, 1})})),
              Sketch("RR"));
}

TEST(EmfPlayer, KeepsTheShapeOfAPictureBeyondTheLargestSize) {
    // The width of 16000 is halved to the limit of 8000, and the height follows from 20 to 10.
    EXPECT_EQ(metafile::Render(EmfFile({16000, 20}, Rect({0, 0, 99, 9}))).GetSize(), (TSize{8000, 10}));
}

}  // namespace
}  // namespace velk
