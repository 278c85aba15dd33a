/*
 * Builds Targa files from a Layout and raw bytes and compares them with what the codec reads and
 * writes. Saved files end in an extension area and a footer, which WithoutTrailer removes where
 * just the picture matters. The last test checks that trailer byte by byte and then loads it back.
 * Settings in IO.Params persist between the saves of a test.
 */
#include "support/codec_test.h"

namespace velk {
namespace {

using Targa = CodecTest<FileFormat::Targa>;

// Bits of the descriptor byte, the last one of the header. Without them rows run from the bottom
// up and pixels from left to right.
constexpr int kMirrored = 0x10, kTopDown = 0x20;
// The extension area and the footer behind it.
constexpr size_t kTrailerSize = 495 + 26;

struct Layout {
    int Type;
    TSize Size;
    int Depth, Flags = kTopDown;
    int MapLength = 0, MapBits = 0, MapStart = 0;
};

// Its name is one zero byte.
Bytes TargaFile(const Layout& layout, const Bytes& data) {
    // The leading 1 is the length of the name, so pixel or map data starts at 18 + 1 = 19.
    ByteWriter out;
    out.U8(1)
        .U8(layout.MapLength > 0)
        .U8(layout.Type)
        .U16LE(layout.MapStart)
        .U16LE(layout.MapLength)
        .U8(layout.MapBits);
    out.U32LE(0).U16LE(layout.Size.Width).U16LE(layout.Size.Height).U8(layout.Depth).U8(layout.Flags);
    return out.U8(0).Append(data).Finish();
}

Bytes WithoutTrailer(const Bytes& file) { return CutTo(file.size() - kTrailerSize, file); }

TEST_F(Targa, DecodesOrRefuses) {
    // The 16-bit pixel 0xFC22 splits into 31, 1 and 2, each shifted up by three bits: 248, 8, 16.
    // Its top bit is ignored. A map that starts at 9 holds index 9 in its first entry. Packets may
    // run on into the next row, and a run of 128 for two pixels is cut. An alpha that is zero
    // throughout counts as none.
    ExpectLoads({
        {"depth 15", TargaFile({2, {1, 1}, 15}, Bytes(2))},
        {"unknown map entries", TargaFile({1, {1, 1}, 8, 0, 1, 8}, Bytes(2))},
        {"bottom-up, mirrored", TargaFile({3, {2, 2}, 8, kMirrored}, {'a', 'b', 'c', 'd'}), Sketch("dc/ba")},
        {"run-length 1 bit", TargaFile({11, {3, 2}, 1, kMirrored}, {0x81, 0xC0}), Sketch("KWW/KWW")},
        {"4 bits", TargaFile({1, {3, 1}, 4, 0, 2, 24}, {0, 0, 255, 255, 0, 0, 0x01, 0x10}), Sketch("RBB")},
        {"map from 9 with alpha", TargaFile({1, {1, 1}, 8, 0, 1, 32, 9}, {0, 255, 0, 'a', 9}), Sketch("G"),
         Sketch("a")},
        {"5-5-5", TargaFile({2, {1, 1}, 16}, {0x22, 0xFC}), RowOf({MakeRGB(248, 8, 16)})},
        {"gray and alpha", TargaFile({3, {2, 1}, 16, kMirrored}, {'a', 'x', 'b', 'y'}), Sketch("ba"), Sketch("yx")},
        {"packets cross rows", TargaFile({10, {2, 3}, 24}, {0x82, 0, 0, 255, 2, 0, 255, 0, 255, 0, 0, 0, 255, 255}),
         Sketch("RR/RG/BY")},
        {"run with alpha", TargaFile({10, {2, 1}, 32}, {0xFF, 255, 0, 0, 'a'}), Sketch("BB"), Sketch("aa")},
        {"alpha unused", TargaFile({2, {1, 1}, 32}, {255, 0, 0, 0}), Sketch("B")},
        {"cut after one row", TargaFile({11, {2, 2}, 8}, {0x81, 'a', 0x81}), Sketch("aa/KK")},
        {"far larger than its data", TargaFile({3, {20000, 20000}, 1}, Bytes(2500))},
    });
}

TEST_F(Targa, WritesEachDepth) {
    EXPECT_EQ(WithoutTrailer(Save(Sketch("RRRGB"), 8, 3)),
              TargaFile({10, {5, 1}, 24}, {0x82, 0, 0, 255, 1, 0, 255, 0, 255, 0, 0}));
    IO.Params.TgaGrayscale = true;
    const Bytes gray = WithoutTrailer(Save(Solid({130, 1}, MakeRGB(255, 0, 0)), 8, 1));
    // The map fields still say 256 entries (0, 1) of 24 bits, although the second byte says there
    // is no map.
    EXPECT_EQ(CutTo(8, gray), (Bytes{1, 0, 11, 0, 0, 0, 1, 24}));
    // 130 pixels split into runs of 128 and 2.
    EXPECT_EQ(Slice(gray, 19), (Bytes{0xFF, 53, 0x81, 53}));

    EXPECT_EQ(WithoutTrailer(Save(Sketch("WKW"), 1, 1)), TargaFile({3, {3, 1}, 1}, {0xA0}));
    // Two bits are saved as four, with a map filled up to 16 entries: 4 + 44 = 48 bytes.
    EXPECT_EQ(WithoutTrailer(Save(Sketch("RBB"), 2, 1)),
              TargaFile({1, {3, 1}, 4, kTopDown, 16, 24}, Join({{0, 0, 255, 255}, Bytes(44), {0x01, 0x10}})));

    IO.Params.TgaCompressed = true;
    Paint(Image, Sketch("R"));
    Image.GetAlphaPlane()->Fill(9);
    // Type 2 is uncompressed, although compression is on. The 8 in the descriptor counts the alpha
    // bits.
    EXPECT_EQ(WithoutTrailer(Save(8, 3)), TargaFile({2, {1, 1}, 32, kTopDown | 8}, {0, 0, 255, 9}));
    // A height of 65536 doesn't fit the 16-bit field.
    Save(Solid({1, 65536}, kWhite), 8, 3);
    EXPECT_TRUE(IO.Aborting);
}

TEST_F(Targa, CarriesTheExtensionArea) {
    TImageParams& params = IO.Params;
    // With its zero the name has ten bytes, and the file starts like a PCX file.
    params.TgaImageName = "nine long";
    params.TgaAuthor = std::string(50, 'a');
    params.TgaJobName = "job";
    params.TgaDate = 36586.75;
    params.TgaTranspColor = MakeRGB(1, 2, 3);
    params.TgaAspectRatio = 8;
    const Bytes file = Save(Sketch("R"), 8, 3);

    ByteWriter trailer;
    // The author is cut to 40 characters, as its field ends with a zero. The .75 of the date is
    // the hour 18.
    trailer.U16LE(495).Text(std::string(40, 'a')).AlignTo(367).U16LE(3).U16LE(1).U16LE(2000).U16LE(18).U32LE(0);
    // The aspect ratio is stored as 8000 / 1000 and the gamma as 22000 / 10000.
    trailer.Text("job").AlignTo(471).U8(1).U8(2).U8(3).U16LE(8000).U16LE(1000).U16LE(22000).U16LE(10000).AlignTo(495);
    // Header 18, name 10 and one packet of 4 bytes put the area at 32, the offset that the footer
    // repeats.
    EXPECT_EQ(Slice(file, 32), trailer.U32LE(32).U32LE(0).Text("TRUEVISION-XFILE.").U8(0).Finish());

    params.SetDefaultParams();
    EXPECT_EQ(Load(file, FileFormat::Unknown), Sketch("R"));
    EXPECT_EQ(std::tie(params.TgaJobName, params.TgaDate, params.TgaAspectRatio), std::tuple("job", 36586.75, 8));
    EXPECT_EQ(params.TgaTranspColor, MakeRGB(1, 2, 3));
    // Params still holds the values of the load before, so a file without the area must reset
    // them.
    Load(WithoutTrailer(file));
    EXPECT_EQ(std::tie(params.TgaAuthor, params.TgaAspectRatio), std::tuple("", 1));
}

}  // namespace
}  // namespace velk
