/*
 * Runs the calls of a TRawStdioTable against files in a scratch folder and checks their results,
 * positions and contents. The fixture holds the table, the folder and one file; a test opens that
 * file through Open or FOpen, and the destructor closes it. The last test checks the file numbers
 * without a table.
 */
#include "front/raw/raw_stdio.h"

#include <gtest/gtest.h>

#include <cfenv>

#include "front/raw/fast_file.h"
#include "support/files.h"

namespace velk {
namespace {

class RawStdio : public testing::Test {
protected:
    ~RawStdio() override { io.FClose(file); }

    void Open(std::string_view content) { file = io.FOpen(folder.Write("file", AsBytes(content)).c_str(), "r+"); }
    // The size may be at most 32, the length of the buffer. A null from FGets becomes "(none)", so
    // that the end of the file differs from an empty line.
    std::string Line(int32_t size) {
        char buffer[32];
        const char* line = io.FGets(buffer, size, file);
        return line ? line : "(none)";
    }

    const TRawStdioTable io = InitStdioTable();
    const ScratchFolder folder;
    TRawFile* file = nullptr;
};

TEST_F(RawStdio, ReadsLinesWithoutTheirLineFeeds) {
    Open("first\n\nlast");
    // Size 1 has room for the terminator alone and takes nothing from the file; size 4 takes
    // "fir", and the next call goes on with "st".
    for (const auto& [size, line] :
         {std::pair{1, ""}, {4, "fir"}, {32, "st"}, {32, ""}, {32, "last"}, {32, "(none)"}}) {
        EXPECT_EQ(Line(size), line);
    }
}

TEST_F(RawStdio, CountsWholeItemsAndKnowsTheEndBeforeAReadFails) {
    // Two literals, since a hex escape would take the digits that follow it as its own.
    Open(
        "\xFF"
        "0123456789");
    char buffer[12];
    EXPECT_EQ(io.FGetC(file), 255);
    EXPECT_EQ(io.FRead(buffer, 0, 3, file), 0);
    EXPECT_EQ(io.FEof(file), 0);
    // Ten bytes are left, which make two whole items of four.
    EXPECT_EQ(io.FRead(buffer, 4, 3, file), 2);
    EXPECT_EQ(io.FSeek(file, -1, SEEK_END), 0);
    EXPECT_EQ(io.FGetC(file), '9');
    EXPECT_EQ(io.FEof(file), -1);
    EXPECT_EQ(io.FGetC(file), -1);
    EXPECT_EQ(io.FRead(buffer, 1, 1, file), 0);
}

TEST_F(RawStdio, SeeksInsideItsBufferWithoutMovingTheStream) {
    Open(std::string(5000, '.') + "abc");
    char buffer[5002];
    ASSERT_EQ(io.FRead(buffer, 1, sizeof buffer, file), 5002);
    EXPECT_EQ(io.FSeek(file, -2, SEEK_CUR), 0);
    // The read took in all 5003 bytes, so going back to 5000 leaves the stream at its end.
    EXPECT_EQ(file->File->Stream().GetPosition(), 5003);
    EXPECT_EQ(io.FGetC(file), 'a');
    EXPECT_EQ(io.FSeek(file, 0, 3), -1);
    EXPECT_EQ(io.FTell(file), 5001);
    // Unlike a bad origin, a seek to before the start fails and still moves to 0.
    EXPECT_EQ(io.FSeek(file, -5, SEEK_SET), -1);
    EXPECT_EQ(io.FTell(file), 0);
}

TEST_F(RawStdio, ANewNameLivesInMemory) {
    file = io.FOpen((folder / "new").c_str(), "w");
    EXPECT_EQ(io.FWrite("abcd", 2, 2, file), 2);
    EXPECT_EQ(io.FPuts("ef", file), 1);
    EXPECT_EQ(io.FPutC(0x100 + 'g', file), 'g');
    EXPECT_EQ(io.FFlush(file), 0);
    EXPECT_EQ(io.FTell(file), 0);

    io.FSeek(file, 0, SEEK_SET);
    EXPECT_EQ(Line(3), "ab");
    io.FPutC('C', file);
    // This seek stays inside the read buffer, and must not take the waiting byte along.
    io.FSeek(file, 0, SEEK_SET);
    file->Mode = 1;
    // With Mode at 1 the text lands at offset 8, although the position was set to 0.
    io.FPuts("!", file);
    io.FSeek(file, 0, SEEK_SET);
    EXPECT_EQ(Line(32), std::string("abCdefg"));
    io.FSeek(file, 8, SEEK_SET);
    EXPECT_EQ(Line(32), "!");
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(RawStdio, NeverChangesAFileThatExists) {
    Open("photo");
    const Bytes block(1024);
    EXPECT_EQ(io.FWrite(block.data(), 1, 1024, file), 0);
    EXPECT_EQ(file->File->LastError(), -1);
    EXPECT_EQ(ReadFile(folder / "file"), BytesOf("photo"));
}

TEST_F(RawStdio, RefusesWhatIsNotAFile) {
    char buffer[4] = "abc";
    TRawFile forged{.Magic = 1};
    // The fixture's file is null here, since this test opens none.
    for (TRawFile* bad : {&forged, file}) {
        for (const int32_t result :
             {io.FileNo(bad), io.FTell(bad), io.FRead(buffer, 1, 1, bad), io.FGetC(bad), io.FWrite(buffer, 1, 1, bad),
              io.FPuts(buffer, bad), io.FEof(bad), io.FSeek(bad, 0, 0)}) {
            EXPECT_EQ(result, -1);
        }
        EXPECT_STREQ(io.FGets(buffer, 4, bad), "");
        EXPECT_EQ(io.FClose(bad), io.Zero());
    }
    EXPECT_EQ(io.FPutC('x', &forged), -1);
    EXPECT_EQ(io.FPutC('x', nullptr), 'x');
}

TEST_F(RawStdio, KeepsTheDecodersRounding) {
    std::fesetround(FE_UPWARD);
    Open("");
    EXPECT_GE(io.FileNo(file), FileNumbers::kFirst);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The rounding mode belongs to the thread and would reach later tests.
    std::fesetround(FE_TONEAREST);
}

TEST(FileNumbers, StartAgainAfterTheLargest) {
    FileNumbers numbers{INT32_MAX};
    for (const int32_t expected : {INT32_MAX, 10, 11}) EXPECT_EQ(numbers.Take(), expected);
}

}  // namespace
}  // namespace velk
