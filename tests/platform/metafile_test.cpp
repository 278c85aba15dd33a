/*
 * Records pictures into metafiles, saves them in the plain or the enhanced format, loads them back
 * and compares what they draw. Recorded, Saved, Loaded and Drawn are the steps of that round trip
 * and are chained freely. Further tests cover what a format can't hold, how the size is found in
 * files of several kinds, and drawing partly outside a canvas.
 */
#include "platform/metafile/metafile.h"

#include "support/metafiles.h"

namespace velk {
namespace {

Bytes Saved(TMetafile& metafile, bool enhanced) {
    TMemoryStream stream;
    // This changes the caller's metafile, so its own Enhanced value has to be checked before
    // saving it again.
    metafile.Enhanced = enhanced;
    metafile.SaveToStream(stream);
    return stream.Release();
}

TMetafile Loaded(const Bytes& file) {
    TMemoryViewStream stream(file);
    TMetafile metafile;
    metafile.LoadFromStream(stream);
    return metafile;
}

TMetafile Recorded(const Picture& picture) {
    TMetafile metafile;
    metafile.SetSize(picture.Size);
    // The size is set before recording, and the temporary canvas is gone before the metafile is
    // returned.
    TMetafileCanvas(metafile).CopyRect(TRect::Of(picture.Size), BitmapOf(picture), TRect::Of(picture.Size));
    return metafile;
}

Picture Drawn(const TMetafile& metafile) {
    TBitmap bitmap(metafile.GetSize(), pf24bit);
    TCanvas(bitmap).Draw({}, metafile);
    return PictureOf(bitmap);
}

TEST(Metafile, ARecordingLoadsBackPixelForPixelInEitherFormat) {
    for (const TSize size : {TSize{1, 1}, {37, 23}, {7999, 2}}) {
        Picture picture = Gradient(size);
        for (size_t i = 0; i < picture.Pixels.size(); i += 3) picture.Pixels[i] = kBlack;
        TMetafile recorded = Recorded(picture);
        EXPECT_EQ(Drawn(recorded), picture);
        for (const bool enhanced : {false, true}) {
            const Bytes file = Saved(recorded, enhanced);
            TMetafile loaded = Loaded(file);
            EXPECT_EQ(loaded.Enhanced, enhanced);
            EXPECT_EQ(Drawn(loaded), picture);
            // Saving a loaded file in its own format must reproduce it byte for byte; the next
            // check crosses over to the other format.
            EXPECT_EQ(Saved(loaded, enhanced), file);
            EXPECT_EQ(Drawn(Loaded(Saved(loaded, !enhanced))), picture);
        }
    }
}

TEST(Metafile, RefusesWhatItsFormatCannotHold) {
    // Plain metafiles store coordinates as signed 16-bit numbers, which end at 32767.
    TMetafile wide = Recorded(Solid({32768, 1}, kBlack)), empty;
    EXPECT_THROW(Saved(wide, false), ERangeError);
    EXPECT_EQ(Loaded(Saved(wide, true)).GetWidth(), 32768);
    EXPECT_THROW(Saved(empty, true), EInvalidGraphic);
    EXPECT_THROW(Loaded(CutTo(60, EmfFile({1, 1}, {}))), EInvalidGraphic);
}

TEST(Metafile, TakesItsSizeFromTheFile) {
    Bytes withoutFrame = EmfFile({30, 20}, {});
    // Bytes 24 to 39 of the enhanced header hold the frame, so the size must now come from
    // elsewhere in the file.
    std::fill_n(withoutFrame.begin() + 24, 16, 0);
    // At 1440 units per inch, 1440 x 2880 units are 1 x 2 inches, or 96 x 192 pixels; the flipped
    // vertical axis doesn't matter. The window extent record stores height before width, so its
    // 32000 x 8000 units shrink by 15.625 to 2048 x 512.
    const std::tuple<const char*, Bytes, TSize> cases[] = {
        {"placeable", PlaceableWmfFile({-720, 1440, 720, -1440}, 1440, {}), {96, 192}},
        {"placeable without a unit", PlaceableWmfFile({0, 0, 50, 40}, 0, {}), {50, 40}},
        {"plain with fine units", PlainWmfFile(Wmf(WmfFunction::SetWindowExt, {-8000, 32000})), {2048, 512}},
        {"plain and blank", PlainWmfFile({}), {}},
        {"enhanced without a frame", withoutFrame, {30, 20}},
    };
    for (const auto& [name, file, size] : cases) EXPECT_EQ(Loaded(file).GetSize(), size) << name;
}

TEST(Metafile, DrawsOverACanvasThatCutsIt) {
    TMetafile recorded = Recorded(Sketch("RG"));
    TBitmap bitmap = BitmapOf(Sketch("KKKK/KKKK"));
    bitmap.SetPixelFormat(pf32bit);
    // The area is four wide for two pixels. Column -1 is cut off, leaving one R and two G, and the
    // last column keeps its black.
    TCanvas(bitmap).StretchDraw({-1, 1, 3, 5}, Loaded(Saved(recorded, true)));
    EXPECT_EQ(PictureOf(bitmap), Sketch("KKKK/RGGK"));
}

}  // namespace
}  // namespace velk
