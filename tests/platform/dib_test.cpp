/*
 * Checks the decoder for device-independent bitmaps, as BMP files and as the headerless forms
 * inside metafiles. Words, Header, Bmp and Indexed build a file from the inside out: info header,
 * colours, file header, bits. Decode turns a file into a picture or nullopt, and the table also
 * feeds it shortened copies of its files. The last test saves and reloads a bitmap in seven pixel
 * formats.
 */
#include "platform/base/byte_writer.h"
#include "platform/graphics/dib_decoder.h"
#include "support/dib_files.h"
#include "support/files.h"
#include "support/pictures.h"

namespace velk {
namespace {

using enum DibCompression;

Bytes Words(std::initializer_list<uint32_t> values) {
    ByteWriter out;
    for (const uint32_t value : values) out.U32LE(value);
    return out.Finish();
}

Bytes Header(uint32_t size, TSize picture, int bits, DibCompression compression = None,
             std::vector<uint32_t> masks = {}) {
    return DibHead({.Size = picture,
                    .Bits = bits,
                    .Compression = static_cast<int>(compression),
                    .HeaderSize = size,
                    .Masks = std::move(masks)});
}

Bytes Bmp(const Bytes& info, const Bytes& bits, std::optional<uint32_t> offset = {}) {
    // The file size field stays zero, so decoding can't depend on it. The default offset points
    // right behind the info block; some cases pass a wrong or larger one.
    return Join({BytesOf("BM"), Words({0, 0, offset.value_or(kBmpFileHeaderSize + info.size())}), info, bits});
}

// Red, green, blue and yellow: fewer colours than most depths promise.
Bytes Indexed(const Bytes& header, const Bytes& bits) {
    // Little-endian 0xRRGGBB gives the stored order blue, green, red, spare. Indexes 0 to 3 are R,
    // G, B and Y.
    return Bmp(Join({header, Words({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00})}), bits);
}

std::optional<Picture> Decode(ByteView file) {
    TMemoryViewStream stream(file);
    return Attempt([&] { return std::optional(PictureOf(DecodeBmp(stream))); });
}

TEST(DibDecoder, DecodesOrRefuses) {
    // Masks for red, green, blue and alpha, in that order.
    const std::vector<uint32_t> argb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    const Bytes core = DibHead({.Size = {2, 1}, .Bits = 1, .Colors = "RB", .HeaderSize = kDibCoreHeaderSize});
    const struct {
        const char* Name;
        Bytes File;
        const char* Pixels;
    } cases[] = {
        {"core header", Bmp(core, {0x40, 0, 0, 0}), "RB"},
        {"short OS/2 header, 1 bit", Indexed(Header(16, {11, 1}, 1), {0xC5, 0x60, 0, 0}), "GGRRRGRGRGG"},
        {"2 bits, bottom-up", Indexed(Header(64, {2, 2}, 2), {0x10, 0, 0, 0, 0xB0, 0, 0, 0}), "BY/RG"},
        {"top-down, index past the colours", Indexed(Header(40, {1, -2}, 8), Words({1, 9})), "G/K"},
        {"offset left zero", Bmp(Header(40, {1, 1}, 24), {0, 0, 255}, 0), "R"},
        {"gap before the bits", Bmp(Header(40, {1, 1}, 24), {9, 0, 0, 255}, 55), "R"},
        {"offset forgets the masks", Bmp(Header(40, {1, 1}, 16, BitFields, {1, 2, 4}), {3, 0}, 54), "Y"},
        {"5-5-5 reaches white", Bmp(Header(40, {2, 1}, 16), {0xFF, 0x7F, 0xE0, 0x03}), "WG"},
        {"wide fields", Bmp(Header(52, {1, 1}, 32, BitFields, {0xFFE00000, 0x1FFC00, 0x3FF}), Words({0x1FFFFF})), "C"},
        {"spare byte is not alpha", Bmp(Header(40, {2, 1}, 32), Words({0x01FF0000, 0xFF})), "RB"},
        {"alpha over white", Bmp(Header(124, {3, 1}, 32, BitFields, argb), Words({0, 0xBE000000, 0xFFFF0000})), "WAR"},
        {"alpha declared but never set", Bmp(Header(108, {1, 1}, 32, BitFields, argb), Words({0xFF})), "B"},
        {"RLE8: literal, overlong run, delta",
         Indexed(Header(40, {4, 3}, 8, Rle8), {0, 3, 1, 2, 3, 0, 9, 1, 0, 0, 0, 2, 1, 1, 1, 2, 0, 1}),
         "RBRR/RRRR/GBYG"},
        {"RLE4: run of two, literal", Indexed(Header(40, {6, 1}, 4, Rle4), {3, 0x12, 0, 3, 0x30, 0x20, 0, 1}),
         "GBGYRB"},
        {"RLE cut short", Indexed(Header(40, {2, 2}, 8, Rle8), {2, 1, 0}), "WW/GG"},
        {"rows cut short", Indexed(Header(40, {1, 2}, 8), Words({2})), "W/B"},
        {"no rows", Indexed(Header(40, {1, 2}, 8), {}), nullptr},
        {"size out of all proportion", Indexed(Header(40, {20000, 20000}, 8, Rle8), {0, 1}), nullptr},
        {"OS/2 Huffman is not bit fields", Bmp(Header(64, {1, 1}, 32, BitFields, argb), Words({0})), nullptr},
        {"embedded PNG", Bmp(Header(124, {1, 1}, 24, DibCompression{5}), Words({0})), nullptr},
        {"3 bits", Indexed(Header(40, {1, 1}, 3), Words({0})), nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.File), c.Pixels ? std::optional(Sketch(c.Pixels)) : std::nullopt) << c.Name;
        // Cuts the file at every shorter length. The result doesn't matter, but decoding must
        // neither crash nor let an unexpected exception out.
        for (size_t size = 0; size < c.File.size(); ++size) Decode(CutTo(size, c.File));
    }
}

TEST(DibDecoder, ServesTheFormsThatMetafilesHold) {
    const Bgr selected[] = {kBlack, MakeRGB(255, 0, 0), MakeRGB(0, 0, 255)};
    // The colour table holds 16-bit indexes into the selected palette: 2 and 1, so blue and red.
    // The bits 0, 1 then read "BR".
    const Bytes packed = Join({Header(40, {2, 1}, 1), {2, 0, 1, 0}, {0x40, 0, 0, 0}});
    EXPECT_EQ(PictureOf(DecodePackedDib(packed, selected)), Sketch("BR"));

    const Bytes header = Header(40, {1, 1}, 32);
    ByteReader in(header);
    // With Keep, the fourth byte stays as alpha and the colour isn't blended over white.
    EXPECT_EQ(DecodeDib(ReadDibHeader(in), Bytes{1, 2, 3, 4}, DibAlpha::Keep).Row<Bgra>(0)[0], (Bgra{1, 2, 3, 4}));
}

TEST(Bitmap, LoadsWhatItSavedInEveryFormat) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap saved = BitmapOf(Sketch("RGB/CWK")), loaded;
        saved.SetPixelFormat(format);
        TMemoryStream stream(BytesOf("lead"));
        // Starting behind four foreign bytes shows that saving and loading work from the current
        // position, not from the start of the stream.
        stream.SetPosition(4);
        saved.SaveToStream(stream);
        stream.SetPosition(4);
        loaded.LoadFromStream(stream);
        // The comparison is with the converted bitmap, since low depths may already have changed
        // the colours.
        EXPECT_EQ(PictureOf(loaded), PictureOf(saved)) << StoredBitsOf(format);
        // Loading must consume exactly what saving wrote.
        EXPECT_EQ(stream.Left(), 0u);
    }
}

}  // namespace
}  // namespace velk
