/*
 * Checks that UTF-8 and wide strings convert both ways, and how undecodable file bytes are read or
 * replaced.
 */
#include <gtest/gtest.h>

#include "platform/base/host_strings.h"

namespace velk {
namespace {

TEST(Text, CrossesTheBoundaryInBothEncodings) {
    VelkWideString wide = VelkWideStringFromUtf8("aé照😀");
    EXPECT_EQ(ViewOf(wide), u"aé照😀");
    VelkAnsiString utf8 = VelkWideStringToUtf8(wide);
    EXPECT_STREQ(utf8, "aé照😀");
    // The byte count sits just before the characters: 1 + 2 + 3 + 4 = 10, without the closing
    // zero.
    EXPECT_EQ(reinterpret_cast<const int32_t*>(utf8)[-1], 10);
    VelkAnsiStringFree(utf8);
    VelkWideStringFree(wide);
    EXPECT_EQ(VelkWideStringFromUtf8(""), nullptr);
}

TEST(Text, FromAFileIsUtf8ThenGbkThenReplaced) {
    EXPECT_EQ(FileTextToWide("照片"), u"照片");
    EXPECT_EQ(FileTextToWide("\xD5\xD5\xC6\xAC"), u"照片");
    EXPECT_EQ(FileTextToWide("a\xFF"), u"a\uFFFD");
    EXPECT_EQ(Utf8ToWide("\xC0\xAF\xED\xA0\x80\xE7"), u"\uFFFD\uFFFD\uFFFD") << "overlong, surrogate, cut short";
}

}  // namespace
}  // namespace velk
