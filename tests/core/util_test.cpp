/*
 * Pins down the small helpers for arithmetic, sorting, buffers, strings and Base64 by exact
 * results, chiefly at their limits. What can be evaluated at compile time is checked by static
 * assertions, so a wrong result there stops the build instead of failing a test.
 */
#include <gtest/gtest.h>

#include "core/util/arithmetic.h"
#include "core/util/base64.h"
#include "core/util/bits.h"
#include "core/util/byte_buffer.h"
#include "core/util/quick_sort.h"
#include "core/util/strings.h"
#include "support/files.h"

namespace velk {
namespace {

// Only one run of set bits counts: 0xF0FF00 has twelve set bits, but the width is that of the run
// of 8.
static_assert(BitfieldWidth(0) == 0 && BitfieldWidth(0xF0FF00) == 8 && BitfieldWidth(~0u) == 32);
// This is the base-2 logarithm rounded up: 12 lies between 8 and 16 and gives 4, as 16 itself
// does. Zero gives -1.
static_assert(BitfieldEnd(0) == -1 && BitfieldEnd(1) == 0 && BitfieldEnd(12) == 4 && BitfieldEnd(16) == 4);
static_assert(ReverseBitsOfByte(0x0B) == 0xD0 && ReverseBitsOfDword(0x103) == 0xC0800000);
// Values beyond the integer range stop at its limit, and NaN becomes 0.
static_assert(Trunc(1e300) == INT32_MAX && Trunc(-2.9) == -2 && Trunc(std::numeric_limits<double>::quiet_NaN()) == 0);

TEST(Arithmetic, PowersAndCeilings) {
    EXPECT_EQ(FastPower(-2, -3), -0.125);
    EXPECT_EQ(PowerExt(0, 0.5), 0);
    EXPECT_EQ(PowerExt(0, 0), 1);
    EXPECT_EQ(FastPower(0, -3e9), 0) << "beyond whole exponents, 0 stays 0";
    EXPECT_EQ(FastPower(0.125, 1.0 / 3), 0.5);
    EXPECT_TRUE(std::isnan(FastPower(-8, 1.0 / 3)));
    // 3 to the 40th is odd and needs all of 64 bits, more than a double holds exactly.
    EXPECT_EQ(IntPowerExt(3, 40), 12157665459056928801.0L);
    EXPECT_EQ(ICeil(-1.5), -1);
}

TEST(QuickSort, SortsAndSurvivesAComparisonThatLies) {
    std::vector<int> items = {5, 1, 4, 1, 9, 2, 6, 5, 3};
    const auto swap = [&](int i, int j) { std::swap(items.at(i), items.at(j)); };
    // The items are all positive, so this comparison calls each item smaller, or each one greater,
    // than any other and even than itself. The sort must still end, and at() throws if it runs out
    // of range.
    for (const int lie : {-1, 1})
        QuickSortAll(
            9, [&](int i, int j) { return items.at(i) * items.at(j) * lie; }, swap);
    QuickSortAll(
        9, [&](int i, int j) { return items[i] - items[j]; }, swap);
    EXPECT_EQ(items, (std::vector{1, 1, 2, 3, 4, 5, 5, 6, 9}));
}

TEST(ByteBuffer, KeepsOneBlockOfSpareRoom) {
    TByteBuffer buffer(100);
    TMemoryStream stream(Bytes(250, 7));
    // The request is cut to the 250 bytes that the stream holds; capacity is then the size plus
    // the 100 given at construction, and shrinks with the size too.
    EXPECT_EQ(buffer.AppendFromStream(stream, SIZE_MAX), 250u);
    EXPECT_EQ(buffer.Capacity(), 350u);
    buffer.SetSize(10);
    EXPECT_EQ(buffer.Capacity(), 110u);
    EXPECT_EQ(ToBytes(buffer.Data()), Bytes(10, 7));
}

TEST(Strings, TakeNamesAndNumbersApart) {
    EXPECT_EQ(UrlKind("HTTPS://a"), UrlScheme::Https);
    EXPECT_EQ(UrlKind("http:/a"), UrlScheme::None);
    EXPECT_EQ(FileExtOfWide(u"a.b/c.d.JPG"), u".jpg");
    EXPECT_EQ(FileExtOf("a.b/c", false), "");
    EXPECT_EQ(TrimStr("\t é \n"), "é");
    // PosOf and CopyStr have to count from the same base, and a length past the end is cut.
    EXPECT_EQ(CopyStr("abc", PosOf("b", "abc"), 9), "bc");
    EXPECT_EQ(IntToHexWrap(0x1AB, 2), "1AB");
    // Anything that is not wholly a number gives the fallback, and so does 2147483648, one more
    // than an int holds.
    const std::pair<std::string_view, int> numbers[] = {
        {" -12", -12}, {"$1f", 31}, {"12a", -1}, {"2147483648", -1}, {"", -1}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(StrToIntOr(text, -1), value) << text;
}

TEST(Base64, FillsLinesAndPadsTheLastGroup) {
    // A line of 8 characters holds 6 bytes, so the seventh starts a new one. The last line gets
    // its line break too, but empty input gives no line.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"fooba", "Zm9vYmE=\r\n"}, {"foobar", "Zm9vYmFy\r\n"}, {"foobarf", "Zm9vYmFy\r\nZg==\r\n"}};
    for (const auto& [bytes, expected] : cases) {
        TMemoryStream source(BytesOf(bytes)), text;
        Base64WriteStream(source, text, 8);
        EXPECT_EQ(AsText(text.Memory()), expected);
    }
}

}  // namespace
}  // namespace velk
