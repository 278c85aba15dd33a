/*
 * Pins down how a stream's format is found from its first bytes and the number of bytes that
 * follow, and how the format registry is searched and kept alive. Detection has to leave the
 * stream position where it was, since a loader reads on from there.
 */
#include "io/sniffer.h"

#include <gtest/gtest.h>

#include "io/format_registry.h"
#include "io/startup.h"
#include "support/files.h"

namespace velk {
namespace {

using namespace std::string_view_literals;

TEST(Sniffer, GoesBySignatureAndSize) {
    using enum FileFormat;
    // The number is the length of the whole stream, with zeros after the signature. Pairs such as
    // JFIF at 13 and 12 bytes mark the shortest length accepted. A JPEG start may come after junk,
    // but an earlier signature wins over it, as in the JPEG 2000 rows.
    const std::tuple<std::string_view, size_t, FileFormat> cases[] = {
        {"JFIF", 13, Jpeg},
        {"JFIF", 12, Unknown},
        {"GIFt", 14, Gif},
        {"PCX", 5, Pcx},
        {"\x0A\x05", 129, Pcx},
        {"\x0A\x06", 129, Unknown},
        {"BM", 15, Bmp},
        {"BM", 14, Unknown},
        {"TIFF", 13, Tiff},
        {"junk\xFF\xD8\xFF", 7, Jpeg},
        {"\0\0\0\x0CjP  \r\n\x87\n\xFF\xD8\xFF"sv, 20, Jpeg2000},
        {"\xFF\x4F\xFF\x51\xFF\xD8\xFF", 20, Jpeg2000CodeStream},
        {"", 0, Unknown},
        // Containers whose own decoders come before the preview that they keep near their start.
        {"8BPS\xFF\xD8\xFF", 40, Unknown},
        {"FUJIFILMCCD-RAW 0201\xFF\xD8\xFF", 40, Unknown},
        {"II\x1A\0\0\0HEAPCCDR\xFF\xD8\xFF"sv, 40, Unknown},
        {"II\x1A\0\0\0HEAPJUNK\xFF\xD8\xFF"sv, 40, Jpeg},
    };
    for (const auto& [start, size, format] : cases) {
        TMemoryStream stream(Join({BytesOf(start), Bytes(size - start.size())}));
        EXPECT_EQ(FindStreamFormat(stream), format) << start;
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

TEST(Sniffer, TellsLoadersOfAJpegPreviewInAContainer) {
    // A preview is reported only when both are there, the container's signature and a JPEG start.
    const std::pair<std::string_view, bool> cases[] = {
        {"8BPS\xFF\xD8\xFF", true},
        {"8BPS", false},
        {"junk\xFF\xD8\xFF", false},
    };
    for (const auto& [start, holdsPreview] : cases) {
        TMemoryStream stream(Join({BytesOf(start), Bytes(40)}));
        EXPECT_EQ(IdentifyStream(stream).HoldsJpegPreview, holdsPreview) << start;
    }
}

TEST(Sniffer, WantsAWholeHeaderAfterThePosition) {
    using enum FileFormat;
    const std::tuple<std::string_view, size_t, FileFormat> cases[] = {
        {"GIF89a", 12, Unknown}, {"GIF89a", 13, Gif},        {"BM", 13, Unknown},
        {"BM", 14, Bmp},         {"\x0A\x05", 127, Unknown}, {"\x0A\x05", 128, Pcx},
    };
    // The 200 bytes in front make the stream long enough for any header, so a check against its
    // full size instead of the bytes left would accept the 12-byte GIF.
    constexpr int64_t kPosition = 200;
    for (const auto& [start, left, format] : cases) {
        TMemoryStream stream(Join({Bytes(kPosition), BytesOf(start), Bytes(left - start.size())}));
        stream.SetPosition(kPosition);
        EXPECT_EQ(FindStreamFormat(stream), format) << start << " " << left;
        EXPECT_EQ(stream.GetPosition(), kPosition);
    }
}

TEST(FormatRegistry, FindsExtensionsInAnyCase) {
    EXPECT_EQ(FileFormatByExtension(".JPEG"), FileFormatById(FileFormat::Jpeg));
    EXPECT_EQ(FileFormatByExtension("..jpeg"), nullptr);
    EXPECT_EQ(ExtensionAt(FileFormat::Tiff, ExtensionCount(FileFormat::Tiff) - 1), "XIF");
    // An index past the last extension gives an empty string.
    EXPECT_EQ(ExtensionAt(FileFormat::Tiff, 6), "");
}

// The registry is still full after the first pair of calls, so another user must hold it already.
// It empties when the remaining finalize calls release it, and the last StaticInitialize fills it
// again for tests that run later.
TEST(FormatRegistry, LivesUntilItsLastUserGoes) {
    StaticInitialize();
    StaticFinalize();
    EXPECT_EQ(FormatRegistry().size(), 13u);
    StaticFinalize();
    StaticFinalize();
    EXPECT_TRUE(FormatRegistry().empty());
    StaticInitialize();
    EXPECT_EQ(FormatRegistry().size(), 13u);
}

}  // namespace
}  // namespace velk
