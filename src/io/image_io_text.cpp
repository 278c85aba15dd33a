/*
 * Writes a picture as text, either as the bytes of an encoded image or as one character for each
 * pixel. For the first kind SaveToText lets Encode save to memory in the chosen image format and
 * then spells the bytes as a constant array, a hex list or Base64. Character art needs no encoding
 * and reads the rows of the 24-bit container. The text goes to a FileReplacement, which is
 * committed once the text is complete.
 */
#include "core/pixels/color_spaces.h"
#include "core/streams/wide_file_stream.h"
#include "core/util/base64.h"
#include "core/util/strings.h"
#include "io/image_io.h"
#include "platform/streams/memory_stream.h"
#include "platform/system/file_replacement.h"

namespace velk {
namespace {

constexpr size_t kBase64LineLength = 76;
// A line of bytes ends with the item that takes it beyond this.
constexpr size_t kByteLineLength = 70;
constexpr std::string_view kDarkToLight = "W@#*+:., ";

// End takes the place of the comma after the last item. Parts that are not given stay empty.
struct ByteListStyle {
    std::string_view Indent, Prefix, End;
};

void WriteLine(TStream& text, std::string line) { text.WriteBuffer(AsBytes(line.append("\r\n"))); }

void WriteByteList(TStream& text, ByteView bytes, const ByteListStyle& style) {
    std::string items;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool last = i + 1 == bytes.size();
        items.append(style.Prefix).append(IntToHexWrap(bytes[i], 2));
        items.append(last ? style.End : ",");
        // The indent is added after the test and does not count. With two hex digits to a byte, a
        // "$" item takes 4 characters, so a line ends at the 18th item with 72; a "0x" item takes
        // 5, so it ends at the 15th with 75.
        if (last || items.size() > kByteLineLength) WriteLine(text, std::exchange(items, {}).insert(0, style.Indent));
    }
}

void WriteConstantArray(TStream& text, ByteView bytes, std::string name) {
    // Only the first dot is replaced: photo.jpg becomes photo_jpg, and its size constant
    // photo_jpg_Size.
    if (const size_t dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
    const std::string sizeName = name + "_Size";
    WriteLine(text, "const");
    // The size comes first, because the bounds of the array refer to it.
    WriteLine(text, "  " + sizeName + " = " + std::to_string(bytes.size()) + ";");
    WriteLine(text, "  " + name + " : array [0.." + sizeName + "-1] of byte = (");
    WriteByteList(text, bytes, {.Indent = "    ", .Prefix = "$", .End = ");"});
}

void WriteHexList(TStream& text, ByteView bytes) {
    WriteLine(text, R"(\\ Size=)" + std::to_string(bytes.size()));
    WriteByteList(text, bytes, {.Prefix = "0x"});
}

void WriteBase64(TStream& text, ByteView bytes) {
    TMemoryViewStream source(bytes);
    Base64WriteStream(source, text, kBase64LineLength);
}

void WriteCharacterArt(TStream& text, const TImageContainer& picture) {
    std::string line(picture.GetWidth(), ' ');
    for (int y = 0; y < picture.GetHeight(); ++y) {
        std::ranges::transform(picture.Row(y), line.begin(), [](Bgr pixel) {
            // Gray 0 gives index 0, and 128 gives 128 * 9 / 255 = 4, a plus sign. Gray 255 gives
            // 9, one past the last character, so it is held at 8, the space.
            return kDarkToLight[std::min(RGBToGray(pixel) * kDarkToLight.size() / UINT8_MAX, kDarkToLight.size() - 1)];
        });
        // WriteLine appends the line end to its own copy, so the buffer keeps the picture's width
        // for the next row.
        WriteLine(text, line);
    }
}

Bytes Encode(TImageIO& io, FileFormat format) {
    TMemoryStream encoded;
    io.SaveToStreamFormat(encoded, format);
    // An aborted save yields no bytes, so that no part of a broken image gets into the text.
    return io.Aborting ? Bytes() : encoded.Release();
}

}  // namespace

void TImageIO::SaveToText(WideView fileName, FileFormat imageFormat, TTextFormat textFormat) {
    // Writers change the record's FileName, which may be the very text that the caller passed.
    const WideString name(fileName);
    if (MustDefer()) return threads_.Start([=, this] { SaveToText(name, imageFormat, textFormat); });

    FileReplacement file(WideToAnsiPath(name));
    TStream& text = file.Stream();
    switch (textFormat) {
        case TTextFormat::ConstantArray: WriteConstantArray(text, Encode(*this, imageFormat), WideToUtf8(name)); break;
        case TTextFormat::HexList: WriteHexList(text, Encode(*this, imageFormat)); break;
        case TTextFormat::Base64: WriteBase64(text, Encode(*this, imageFormat)); break;
        case TTextFormat::CharacterArt:
            // Without a 24-bit bitmap the file is still committed, with no text written, and the
            // record keeps its old name.
            if (!MakeConsistentBitmap({pxRGB24})) return file.Commit();
            WriteCharacterArt(text, *Container);
            break;
    }
    file.Commit();
    Params.FileName = name;
}

}  // namespace velk
