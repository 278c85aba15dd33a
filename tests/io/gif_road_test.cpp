/*
 * Drives GIF reading and writing through TImageIO, with files built in memory. Reading is checked
 * against the frames a file was made from, and writing against literal bytes and against what
 * giflib decodes. The fixture's Load and Save pass the frame index and bit depth through
 * IO.Params, which keeps its values between calls, so a test that changes a parameter carries it
 * into its later calls. Failure shows as IO.Aborting together with an empty or partly composed
 * image.
 */
#include <random>

#include "codecs/gif/gif_reader.h"
#include "io/image_io.h"
#include "platform/streams/memory_stream.h"
#include "support/containers.h"
#include "support/files.h"
#include "support/gif_files.h"

namespace velk {
namespace {

constexpr Bgr kMagenta = MakeRGB(255, 0, 255);

// The fixed seed gives the same noise on each run. Only red varies, from 0 to colors - 1, so a
// picture has at most that many different colours and 256 is the largest useful count.
Picture Speckles(TSize size, int colors) {
    std::minstd_rand random(3);
    Picture picture = Solid(size, kBlack);
    for (Bgr& pixel : picture.Pixels) pixel = MakeRGB(random() % colors, 9, 200);
    return picture;
}

class GifRoad : public testing::Test {
protected:
    // Returns the number of frames in the file, not the index of the one that was loaded.
    int Load(ByteView file, int frame = 0) {
        TMemoryViewStream stream(file);
        IO.Params.SetImageIndex(frame);
        return IO.LoadFromStreamGIF(stream);
    }

    Bytes Save(int bits) {
        TMemoryStream stream;
        IO.Params.BitsPerSample = bits;
        IO.SaveToStreamGIF(stream);
        return stream.Release();
    }

    TImageIO IO;
    // Bound once to IO's container, so it must be declared after IO and sees the result of each
    // load without being fetched again.
    TImageContainer& Image = *IO.Container;
};

TEST_F(GifRoad, ReadsAStillAtItsOwnSize) {
    struct Case {
        GifPart Frame;
        bool Native;
        TPixelFormatKind Format;
    };
    // The screen is 200 by 200, but the expected picture has the frame's own size and ignores its
    // corner. Black and white in that order come out as px1Bit, while the case that starts with
    // white becomes pxRGB24. Eleven rows are enough to put rows into all four interlace passes.
    const Case cases[] = {
        {{Sketch("KWWKWWKKW")}, false, px1Bit},
        {{Sketch("WK")}, false, pxRGB24},
        {{.Pixels = Speckles({5, 11}, 20), .Corner = {3, 4}, .Interlaced = true}, true, px8Palette},
        {{Speckles({150, 100}, 256)}, false, pxRGB24},
    };
    for (const Case& c : cases) {
        IO.Params.NativePixelFormat = c.Native;
        // Frame 3 is asked of a file with a single frame, which must still load and report a count
        // of 1.
        EXPECT_EQ(Load(MakeGif({200, 200}, {c.Frame}), 3), 1);
        EXPECT_EQ(Image.GetPixelFormat(), c.Format);
        EXPECT_EQ(PictureOf(Image), c.Frame.Pixels);
        EXPECT_FALSE(Image.HasAlpha() || IO.Aborting);
    }

    Load(MakeGif({2, 1}, {{.Pixels = Sketch("RM"), .Transparent = kMagenta}}));
    EXPECT_EQ(AlphaOf(Image), Sketch("WK"));
    EXPECT_EQ(IO.Background, ToPlatformColor(kMagenta));
}

TEST_F(GifRoad, TheReaderGivesOneFrameAsStored) {
    // The first frame is transparent and the second is not, so a mask or flag left over from
    // skipping the first would show. The three colours of the second need a table of four, hence
    // the palette count of 4.
    const Bytes file = MakeGif({9, 9}, {{.Pixels = Sketch("M"), .Transparent = kMagenta}, {Sketch("RGB"), {2, 5}, 3}});
    // Preview goes first, while Image is still empty: it has to fill in the parameters and leave
    // the pixels alone.
    for (const bool preview : {true, false}) {
        TMemoryViewStream stream(file);
        TImageParams params;
        params.GifImageIndex = 1;
        SilentProgress progress;
        std::unique_ptr<TAlphaMask> mask;
        EXPECT_EQ(ReadGIFStream(stream, Image, params, progress, mask, {.Preview = preview}), 2);
        EXPECT_EQ(PictureOf(Image), preview ? Picture() : Sketch("RGB"));
        EXPECT_EQ(std::tuple(params.Width, params.GifXPos, params.GifYPos, params.GifDelay, params.LastPaletteCount()),
                  std::tuple(3, 2, 5, 7, 4));
        EXPECT_EQ(params.GifDisposal, TGifDisposal::RestorePrevious);
        EXPECT_EQ(params.GifComments, std::vector<std::string>{"the end"});
        EXPECT_FALSE(params.GifTransparent || mask);
    }
}

TEST_F(GifRoad, ComposesAnimations) {
    const Bytes file = MakeGif({4, 1}, {{Sketch("RRR")},
                                        {Sketch("GG"), {0, 0}, 3},
                                        {Sketch("YM"), {1, 0}, 2, kMagenta},
                                        {Sketch("KW"), {3, 0}},
                                        {Sketch("MMMM/MCMM"), {0, 0}, 1, kMagenta}});
    // Frame 1 is undone by disposal 3, so frame 2 starts again from RRRB; its Y lands on the
    // second pixel and its M lets R through, giving RYRB. Disposal 2 then clears pixels 1 and 2 to
    // transparent blue, and frame 3 puts K on the last pixel while its W falls off the screen,
    // giving RBBK. Index 9 gives the last frame, whose second row makes the picture taller; the
    // part it leaves uncovered there is opaque blue.
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "RRRB", "WWWK"}, {1, "GGRB", "WWWK"},           {2, "RYRB", "WWWK"},
        {3, "RBBK", "WKKW"}, {9, "RBBK/BCBB", "WKKW/WWWW"},
    };
    for (const auto& [frame, pixels, alphas] : cases) {
        EXPECT_EQ(Load(file, frame), 5);
        EXPECT_EQ(PictureOf(Image), Sketch(pixels)) << frame;
        EXPECT_EQ(AlphaOf(Image), Sketch(alphas)) << frame;
        // The index stays as requested, even 9, and the position is 0 because the result is the
        // whole screen, not the frame's rectangle.
        EXPECT_EQ(std::tuple(IO.Params.GifImageIndex, IO.Params.GifXPos), std::tuple(frame, 0));
    }
}

TEST_F(GifRoad, DamageOrACancelLeavesTheFrameBefore) {
    Bytes file = MakeGif({1, 2}, {{Sketch("R/R")}, {Sketch("G"), {}, 2}, {Sketch("Y/C")}});
    IO.OnProgress = [](void*, int percent, bool& cancel) { cancel = percent == 33; };
    Load(file, 2);
    // The second frame covers only the top pixel, so G stands over the first frame's R. Its
    // disposal 2 would clear that G for the third frame, but the clearing must not be visible when
    // the third one fails.
    EXPECT_EQ(PictureOf(Image), Sketch("G/R"));
    IO.OnProgress = nullptr;

    // The last frame's second code becomes one that does not exist.
    const size_t codes = AsText(file).rfind("\x21\xFE") - 3;
    // GIF packs codes from the lowest bit up, so these masks fill bits 6 to 8 with ones. That is
    // the three-bit code after the clear code and the first pixel, and it becomes 7 when 6 is the
    // highest code possible there.
    file[codes] |= 0xC0;
    file[codes + 1] |= 0x01;
    Load(file, 2);
    EXPECT_TRUE(IO.Aborting);
    EXPECT_EQ(PictureOf(Image), Sketch("G/R"));
}

TEST_F(GifRoad, ACutFileGivesItsStartOrNothing) {
    const Picture picture = Speckles({6, 6}, 4);
    // Both frames are the same picture, so the first pixel has one right value whichever frame the
    // cut lets through.
    const Bytes file = MakeGif({6, 6}, {{picture}, {picture}});
    for (size_t size = 0; size < file.size(); ++size) {
        Load(ByteView(file).first(size), 1);
        if (Image.IsEmpty()) {
            EXPECT_TRUE(IO.Aborting) << size;
        } else {
            EXPECT_EQ(PictureOf(Image).At(0, 0), picture.At(0, 0)) << size;
        }
    }
}

TEST_F(GifRoad, RefusesThousandsOfHugeFramesThatCarryNothing) {
    Bytes file = ToBytes(AsBytes({"GIF89a\1\0\1\0\0\0\0", 13}));
    // Each frame takes 20 bytes and claims 5120 by 5120 pixels with no code data at all. Asking
    // for the last one would mean composing all 3000, each cleared by disposal 2, from a file of
    // about 60 KB.
    for (int i = 0; i < 3000; ++i)
        file.insert(file.end(), {0x21, 0xF9, 4, 2 << 2, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0, 20, 0, 20, 0, 2, 0});
    Load(file, 2999);
    EXPECT_TRUE(IO.Aborting && Image.IsEmpty());
}

TEST_F(GifRoad, RefusesAHugeColorFrameUnlessMoreOfTheFileFollows) {
    const Picture wide = Solid({65001, 1}, MakeRGB(255, 0, 0));
    const Bytes file = MakeGif({65001, 1}, {{wide}});
    Load(file);
    EXPECT_TRUE(IO.Aborting);
    // The zero bytes come after the end of the GIF and add nothing to the picture; the longer file
    // alone makes the same frame acceptable.
    Load(Join({file, Bytes(2000)}));
    EXPECT_FALSE(IO.Aborting);
    EXPECT_EQ(PictureOf(Image), wide);
}

TEST_F(GifRoad, WritesTheExpectedBytes) {
    Paint(Image, Sketch("KWW/WKK"));
    // 258 is 1 * 256 + 2, so the two delay bytes differ and the expected 2, 1 proves the low byte
    // comes first.
    IO.Params.GifDelay = 258;
    IO.Params.GifBackground = kWhite;
    // The empty comment must leave no block behind; only "hi" appears in the output.
    IO.Params.GifComments = {"", "hi"};
    // The codes are 4, 0, 1 and 7 in three bits, then 0, 0 and 5 in four.
    const Bytes expected{'G',  'I',  'F',  '8',  '9',  'a', 3,    0,    2,    0,   0x80, 1, 0,   0, 0, 0, 255, 255,
                         255,                                                                                      //
                         0x21, 0xF9, 4,    8,    2,    1,   0,    0,    0x2C, 0,   0,    0, 0,   3, 0, 2, 0,   0,  //
                         2,    3,    0x44, 0x0E, 0x50, 0,   0x21, 0xFE, 2,    'h', 'i',  0, 0x3B};
    EXPECT_EQ(Save(1), expected);
}

TEST_F(GifRoad, WritesWhatGiflibReads) {
    struct Case {
        const char* Name;
        Picture Source;
        TPixelFormatKind Format;
        int Bits;
        // Where a case leaves them out, Expected and StoredBits take the values of Source and
        // Bits, which works because those members are declared earlier.
        const char* Alpha = nullptr;
        Picture Expected = Source;
        int StoredBits = Bits;
    };
    // At one bit yellow turns white and blue turns black. Pixels that are not fully opaque are
    // expected as M, and in the last case this third table entry raises one bit to two.
    const Case cases[] = {
        {"many tables and batches", Speckles({301, 203}, 256), pxRGB24, 8},
        {"one colour", Solid({300, 300}, kMagenta), pxRGB32, 3},
        {"palette", Sketch("RGB/YRG"), px8Palette, 2},
        {"1 bit widened", Sketch("KK"), px1Bit, 4},
        {"two colours", Sketch("YB"), pxRGB24, 1, nullptr, Sketch("WK")},
        {"alpha", Sketch("RGB"), pxRGB24, 8, "W~W", Sketch("RMB")},
        {"1 bit and alpha", Sketch("KWW"), px1Bit, 1, "WWK", Sketch("KWM"), 2},
    };
    // A GIF data block holds at most 255 bytes, so 600 characters have to be split, as 255, 255
    // and 90.
    IO.Params.GifComments = {std::string(600, 'x')};
    for (const Case& c : cases) {
        Image.Clear();
        Paint(Image, c.Source);
        Image.SetPixelFormat(c.Format);
        if (c.Alpha != nullptr) Paint(*Image.GetAlphaPlane(), Sketch(c.Alpha), px8Gray);
        // Image is not painted again for the second round, so a save that altered its source would
        // show here.
        for (const bool interlaced : {false, true}) {
            IO.Params.GifInterlaced = interlaced;
            const std::optional<DecodedGif> decoded = DecodeWithGiflib(Save(c.Bits));
            ASSERT_TRUE(decoded) << c.Name;
            EXPECT_EQ(decoded->Pixels, c.Expected) << c.Name;
            EXPECT_EQ(decoded->Bits, c.StoredBits) << c.Name;
        }
    }
}

TEST_F(GifRoad, KeepsEveryIndexInsideTheTable) {
    Image.Allocate(2, 1, px8Palette);
    Image.SetPaletteColor(0, MakeRGB(255, 0, 0));
    Image.SetPaletteColor(200, MakeRGB(0, 255, 0));
    // Index 200 cannot be stored in a two-bit table of four entries, so the writer has to renumber
    // it and still keep the green.
    Image.Row<uint8_t>(0)[1] = 200;
    IO.Params.GifComments = {"x"};
    // Neither colour is in the picture.
    IO.Params.GifBackground = kWhite;
    IO.Params.GifTransparent = true;
    const std::optional<DecodedGif> decoded = DecodeWithGiflib(Save(2));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Pixels, Sketch("RG"));
    EXPECT_LT(std::max(decoded->BackgroundIndex, decoded->TransparentIndex), 4);
}

TEST_F(GifRoad, RefusesToWriteWhatDoesNotFit) {
    // Sizes and positions are 16-bit fields in a GIF, so 65535 is the largest that fits and 65536
    // would wrap to 0.
    for (const TSize size : {TSize{65536, 1}, TSize{1, 65536}}) {
        Image.Allocate(size.Width, size.Height, pxRGB24);
        EXPECT_EQ(Save(8), Bytes());
        EXPECT_TRUE(IO.Aborting);
    }
    Paint(Image, Sketch("R"));
    for (const int position : {-1, 65536}) {
        IO.Params.GifXPos = position;
        EXPECT_EQ(Save(8), Bytes());
        EXPECT_TRUE(IO.Aborting) << position;
    }
    // Back to a valid position, so that the stream without room is the only reason left to fail.
    IO.Params.GifXPos = 0;
    TMemoryViewStream full({});
    IO.SaveToStreamGIF(full);
    EXPECT_TRUE(IO.Aborting);
}

}  // namespace
}  // namespace velk
