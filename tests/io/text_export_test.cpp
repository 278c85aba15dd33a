/*
 * Saves small pictures through SaveToText and checks the text that comes out. Three of the formats
 * spell out the bytes of an encoded image file, and the fourth draws the picture with characters.
 */
#include <gmock/gmock.h>

#include "io/image_io.h"
#include "support/containers.h"
#include "support/files.h"

namespace velk {
namespace {

class TextExport : public testing::Test {
protected:
    // The extra dot in the file name shows up in the constant array, where the identifier has a_b
    // instead.
    std::string Export(TTextFormat text, FileFormat image = FileFormat::Bmp) {
        IO.SaveToText((Folder / "a.b.txt").u16string(), image, text);
        return std::string(AsText(ReadFile(Folder / "a.b.txt")));
    }

    ScratchFolder Folder;
    TImageIO IO;
};

TEST_F(TextExport, WritesTheBytesOfAnImageFile) {
    using testing::ContainsRegex;
    // A bitmap file of 54 bytes of headers and one padded row.
    Paint(*IO.Container, Sketch("RR"));
    // Two pixels take 6 bytes, padded to 8, so the file has 54 + 8 = 62 bytes: three lines of 18
    // and one of 8.
    EXPECT_THAT(Export(TTextFormat::ConstantArray),
                ContainsRegex("^const\r\n  /.*/a_b.txt_Size = 62;\r\n"
                              R"(  /.*/a_b.txt : array \[0\.\./.*/a_b.txt_Size-1\] of byte = \()"
                              "\r\n(    ([$][0-9A-F]{2},){18}\r\n){3}    ([$]00,[$]00,[$]FF,){2}[$]00,[$]00[)];\r\n$"));
    // At 15 bytes a line, 62 bytes make four full lines and 2 bytes.
    EXPECT_THAT(Export(TTextFormat::HexList),
                ContainsRegex("^[\\]{2} Size=62\r\n0x42,0x4D,(0x..,){13}\r\n((0x..,){15}\r\n){3}0x00,0x00\r\n$"));
    // 62 bytes give 84 characters, 76 on the first line and 8 on the second, with one "=" as 62
    // leaves a remainder of 2 when divided by 3.
    EXPECT_THAT(Export(TTextFormat::Base64), ContainsRegex("^Qk0.{73}\r\n.{7}=\r\n$"));
    EXPECT_EQ(Export(TTextFormat::HexList, FileFormat::Cursor), "\\\\ Size=0\r\n");
}

TEST_F(TextExport, DrawsOnly24BitPicturesAsCharacters) {
    Paint(*IO.Container, Sketch("KW"), px1Bit);
    EXPECT_EQ(Export(TTextFormat::CharacterArt), "");
    EXPECT_EQ(IO.Params.FileName, u"");
    Paint(*IO.Container, Sketch("KW/RG"));
    EXPECT_EQ(Export(TTextFormat::CharacterArt), "W \r\n@.\r\n");
}

}  // namespace
}  // namespace velk
