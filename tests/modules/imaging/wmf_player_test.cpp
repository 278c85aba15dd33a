/*
 * Assembles Windows metafiles from single records, renders them and compares the pictures with
 * sketches or with each other. Small helpers make the records, and a placeable or plain file
 * wrapper joins them into a file that Rendered plays. Object indexes depend on the order of
 * creation, so the setup records that come first decide which numbers later records must use. At
 * 96 units per inch one unit of the placeable frame is one pixel.
 */
#include "modules/imaging/metafile/playback.h"
#include "platform/graphics/dib_encoder.h"
#include "support/metafiles.h"

namespace velk {
namespace {

using enum WmfFunction;

// A colour takes two words, the low one holding green and red, the high one blue. 0x00FF is
// therefore red in the second parameter and blue in the third.
Bytes RedBrush() { return Wmf(CreateBrushIndirect, {0, 0x00FF, 0, 0}); }
Bytes BlueBrush() { return Wmf(CreateBrushIndirect, {0, 0, 0x00FF, 0}); }
Bytes Select(int index) { return Wmf(SelectObject, {index}); }
// Most metafile records store the arguments of their drawing call in reverse, hence bottom, right,
// top, left. The points of polygons and polylines are the exception and stay in x, y order.
Bytes Rect(TRect r, WmfFunction function = Rectangle) { return Wmf(function, {r.Bottom, r.Right, r.Top, r.Left}); }

// Objects 0 and 1.
Bytes RedWithoutPen() { return Join({Wmf(CreatePenIndirect, {5, 0, 0, 0, 0}), Select(0), RedBrush(), Select(1)}); }

// The result is a header followed directly by the pixels, without a file header, as metafile
// records embed bitmaps.
Bytes PackedDib(std::string_view sketch) {
    const TBitmap bitmap = BitmapOf(Sketch(sketch));
    TMemoryStream stream;
    stream.WriteBuffer(EncodeDibHeader(bitmap));
    WriteDibBits(bitmap, stream);
    return stream.Release();
}

Picture Rendered(const Bytes& file) { return PictureOf(metafile::Render(file)); }

TEST(WmfPlayer, PlaysRecords) {
    // Fills the whole 4 by 2 frame, so that what a case shows depends on the brush, clip or
    // mapping in force.
    const Bytes all = Rect({0, 0, 4, 2});
    // Object 2: the second row, but for its second pixel.
    const Bytes region = Wmf(CreateRegion, {0, 6, 0, 0, 0, 1, 4, 0, 1, 4, 2, 4, 1, 2, 0, 1, 2, 4, 4});
    // The operation is the high word of the raster code: 0x88 is AND, 0xEE is OR. Over red, the
    // mask KW leaves black and red; the image BK then turns the black half blue and keeps the red
    // one.
    const auto blit = [](int operation, std::string_view sketch) {
        return Wmf(DibStretchBlt, {0, operation, 1, 2, 0, 0, 2, 4, 0, 0}, PackedDib(sketch));
    };
    // In the first case the window starts at x 100, y 20 and runs 40 right and 20 downwards in y.
    // The rectangle's x from 100 to 110 is one pixel of four, and y from 10 to 0 is the lower row.
    // Doubling the window width or halving the viewport width both squeeze the drawing into the
    // left half. The one-bit bitmaps use 0x40, bits 0 and 1: black and white when copied, but text
    // colour and background as a brush.
    const std::tuple<const char*, Bytes, const char*> cases[] = {
        {"window with the y axis up",
         Join({Wmf(SetWindowOrg, {20, 100}), Wmf(SetWindowExt, {-20, 40}), Rect({100, 0, 110, 10})}), "WWWW/RWWW"},
        {"a new object takes the lowest free index",
         Join({RedBrush(), RedBrush(), Wmf(DeleteObject, {3}), Wmf(DeleteObject, {2}), BlueBrush(), Select(2), all}),
         "BBBB/BBBB"},
        {"an unreadable object takes an index too", Join({Wmf(CreateRegion), BlueBrush(), Select(3), all}),
         "BBBB/BBBB"},
        {"a selection outlives its object", Join({Wmf(DeleteObject, {1}), BlueBrush(), Select(999), all}), "RRRR/RRRR"},
        {"restoring undoes a clip",
         Join({Wmf(SaveDc), Rect({0, 0, 1, 1}, IntersectClipRect), Wmf(RestoreDc, {-1}),
               Rect({1, 0, 2, 2}, ExcludeClipRect), all}),
         "RWRR/RWRR"},
        {"clip region", Join({region, Wmf(SelectClipRegion, {2}), all}), "WWWW/RWRR"},
        {"poly-polygon with a hole", Wmf(PolyPolygon, {2, 4, 4, 0, 0, 4, 0, 4, 2, 0, 2, 1, 0, 3, 0, 3, 1, 1, 1}),
         "RWWR/RRRR"},
        {"mask by AND, image by OR", Join({all, blit(0x88, "KW"), blit(0xEE, "BK")}), "BBRR/BBRR"},
        {"part of a bitmap counts from its bottom",
         Wmf(StretchDib, {0x20, 0xCC, 0, 1, 2, 0, 1, 2, 4, 0, 0}, PackedDib("KKK/CGB")), "GGBB/GGBB"},
        {"transfer without a bitmap", Wmf(DibBitBlt, {0x21, 0xF0, 0, 0, 0, 1, 2, 1, 1}), "WWWW/WRRW"},
        {"a pixel", Wmf(SetPixel, {0, 0x00FF, 1, 2}), "WWWW/WWBW"},
        {"an open line",
         Join({Wmf(CreatePenIndirect, {0, 1, 0, 0, 0x00FF}), Select(2), Wmf(Polyline, {2, 0, 1, 4, 1})}), "WWWW/BBBB"},
        {"a rectangle with square corners", Wmf(RoundRect, {0, 0, 2, 4, 0, 0}), "RRRR/RRRR"},
        {"window extent scaled", Join({Wmf(ScaleWindowExt, {1, 1, 1, 2}), all}), "RRWW/RRWW"},
        {"viewport extent scaled", Join({Wmf(ScaleViewportExt, {1, 1, 2, 1}), all}), "RRWW/RRWW"},
        {"region painted", Join({region, Wmf(PaintRegion, {2})}), "WWWW/RWRR"},
        {"region filled", Join({region, BlueBrush(), Wmf(FillRegion, {2, 3})}), "WWWW/BWBB"},
        {"region framed", Join({region, BlueBrush(), Wmf(FrameRegion, {2, 3, 1, 1})}), "WWWW/BWBB"},
        {"region inverted", Join({region, Wmf(InvertRegion, {2})}), "WWWW/KWKK"},
        {"bitmap rows set", Wmf(SetDibToDevice, {0, 2, 0, 0, 1, 1, 2, 1, 1}, PackedDib("KKK/CGB")), "WWWW/WGBW"},
        {"bitmap of the device", Wmf(BitBlt, {0x20, 0xCC, 0, 0, 1, 2, 0, 0, 0, 2, 1, 2, 0x0101, 0x40}), "KWWW/WWWW"},
        {"two-colour brush of the device in the text colour",
         Join({Wmf(SetTextColor, {0xFF, 0}),
               Wmf(CreatePatternBrush, {0, 2, 1, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}), Select(2), all}),
         "RWRW/RWRW"},
        {"pattern brush", Join({Wmf(DibCreatePatternBrush, {5, 0}, PackedDib("RB")), Select(2), all}), "RBRB/RBRB"},
        {"unknown and short records are skipped", Join({Wmf(WmfFunction{0x7777}, {1}), Wmf(Polygon, {900, 1}), all}),
         "RRRR/RRRR"},
    };
    // The prefix leaves a red brush and no pen selected, so a case without a brush of its own
    // paints red.
    for (const auto& [name, records, expected] : cases)
        EXPECT_EQ(Rendered(PlaceableWmfFile({0, 0, 4, 2}, 96, Join({RedWithoutPen(), records}))), Sketch(expected))
            << name;
}

TEST(WmfPlayer, APlainFileShowsItsWindowOrElseWhatItDraws) {
    // Without a window the bounds of both squares, x 10 to 13 and y 10 to 12, give a 3 by 2
    // picture. The window in the second check, x 9 to 12 and y 10 to 11, keeps only the first
    // square, in its middle.
    const Bytes shapes = Join({RedWithoutPen(), Rect({10, 10, 11, 11}), Rect({12, 11, 13, 12})});
    EXPECT_EQ(Rendered(PlainWmfFile(shapes)), Sketch("RWW/WWR"));
    EXPECT_EQ(Rendered(PlainWmfFile(Join({Wmf(SetWindowOrg, {10, 9}), Wmf(SetWindowExt, {1, 3}), shapes}))),
              Sketch("WRW"));
}

TEST(WmfPlayer, PiesRunAnticlockwiseAsSeenWhicheverWayTheAxesPoint) {
    // From the ray to the right to the ray that points up on the page.
    for (const int down : {1, -1}) {
        // With down at -1 the y axis points up, and the sign of the second ray changes with it, so
        // both rounds describe the same upper right quarter.
        const Picture picture =
            Rendered(PlaceableWmfFile({0, 0, 20, 20}, 96,
                                      Join({Wmf(SetWindowOrg, {-10 * down, -10}), Wmf(SetWindowExt, {20 * down, 20}),
                                            RedWithoutPen(), Wmf(Pie, {-10 * down, 0, 0, 10, 10, 10, -10, -10})})));
        EXPECT_EQ(picture.At(13, 6), MakeRGB(255, 0, 0)) << down;
        // The first two points lie in neighbouring quarters, the third in the right quarter but
        // beyond the curve.
        for (const TPoint outside : {TPoint{6, 6}, {13, 13}, {19, 0}})
            EXPECT_EQ(picture.At(outside.X, outside.Y), kWhite) << down;
    }
}

TEST(WmfPlayer, TextIsDecodedByTheCharacterSetOfItsFont) {
    // The character set sits in the high byte of its word, hence the shift by 8.
    const auto drawn = [](int charSet, std::string_view face, std::string_view text) {
        return Rendered(PlaceableWmfFile(
            {0, 0, 30, 30}, 96,
            Join({Wmf(CreateFontIndirect, {-24, 0, 0, 0, 400, 0, charSet << 8, 0, 0x1000}, BytesOf(face)), Select(0),
                  Wmf(ExtTextOut, {0, 0, std::ssize(text), 0}, BytesOf(text))})));
    };
    // Three encodings name the same Greek alpha: 0xE1 in the Greek set, "a" in Symbol and the pair
    // A6 C1 in GB2312. In the Western set 0xE1 is another letter.
    const Picture alpha = drawn(161, "Times New Roman", "\xE1");
    EXPECT_EQ(drawn(2, "Symbol", "a"), alpha);
    EXPECT_EQ(drawn(134, "Times New Roman", "\xA6\xC1"), alpha);
    EXPECT_NE(drawn(0, "Times New Roman", "\xE1"), alpha);
}

TEST(WmfPlayer, PlainTextIsPlacedAsTextWithOptions) {
    const auto drawn = [](const Bytes& text) {
        return Rendered(PlaceableWmfFile(
            {0, 0, 30, 30}, 96,
            Join({Wmf(CreateFontIndirect, {-24, 0, 0, 0, 400, 0, 0, 0, 0x1000}, BytesOf("Arial")), Select(0), text})));
    };
    // TextOut stores the characters, two to a word with the first in the low byte, between the
    // count and y, x; ExtTextOut puts y, x and the count first.
    const Picture plain = drawn(Wmf(TextOut, {2, 'H' | 'i' << 8, 3, 5}));
    EXPECT_EQ(plain, drawn(Wmf(ExtTextOut, {3, 5, 2, 0}, BytesOf("Hi"))));
    // Rules out that the two pictures match merely because both are blank.
    EXPECT_NE(plain, Solid({30, 30}, kWhite));
}

TEST(WmfPlayer, ACutFileGivesWhatWasDrawnOrNothing) {
    const Bytes file =
        PlaceableWmfFile({0, 0, 2, 1}, 96, Join({RedWithoutPen(), Rect({0, 0, 1, 1}), Rect({1, 0, 2, 1})}));
    // A rectangle record has three header words and four parameters, 14 bytes in all. Losing 8
    // bytes at the end breaks the second rectangle, losing 22 breaks the first as well, and then
    // nothing is left to show.
    EXPECT_EQ(Rendered(CutTo(file.size() - 8, file)), Sketch("RW"));
    EXPECT_THROW(Rendered(CutTo(file.size() - 22, file)), EBadData);
}

}  // namespace
}  // namespace velk
