/*
 * Compares a buffered stream reader with a plain reader over the same bytes, then checks its limit
 * and the position it leaves behind.
 */
#include "platform/streams/stream_reader.h"

#include <gtest/gtest.h>

#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

TEST(StreamReader, GivesTheSameBytesWhereverItsWindowLies) {
    Bytes data(500'000);
    // 251 shares no factor with a power of two, so a window misplaced by such a distance shows
    // different bytes.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    TMemoryViewStream stream(data);
    StreamReader in(stream);
    ByteReader expected(data);
    // The mix of small and large counts consumes 392,179 bytes in all, so the data doesn't run
    // out.
    for (const size_t count : {1, 4090, 10, 70'000, 3, 150'000}) {
        EXPECT_TRUE(std::ranges::equal(in.Take(count), expected.Take(count))) << count;
        Bytes copy(count / 2);
        EXPECT_EQ(in.ReadInto(copy), copy.size());
        EXPECT_TRUE(std::ranges::equal(copy, expected.Take(copy.size()))) << count;
        in.Skip(count / 4);
        expected.Skip(count / 4);
    }
    EXPECT_EQ(in.Left(), expected.Left());
    in.MoveTo(1);
    EXPECT_EQ(in.U16BE(), 0x0102);
}

TEST(StreamReader, StopsAtItsLimitAndLeavesTheStreamAfterWhatItConsumed) {
    TMemoryStream stream(Bytes{1, 2, 3, 4, 5, 6});
    stream.SetPosition(1);
    {
        StreamReader in(stream, 3);
        EXPECT_EQ(in.U16LE(), 0x0302);
        EXPECT_THROW(in.U16LE(), EBadData);
        // Adding such a count to the position would wrap around, so the check has to hold for it
        // as well.
        EXPECT_THROW(in.Take(UINT64_MAX), EBadData);
        EXPECT_THROW(in.MoveTo(5), EBadData);
        // Peek gives what is left instead of failing, and the failed reads before it consumed
        // nothing.
        EXPECT_EQ(in.Peek(UINT64_MAX).size(), 1u);
    }
    // Two bytes were consumed from position 1, so the stream stands at 3, however far the reader
    // had read ahead.
    EXPECT_EQ(stream.GetPosition(), 3);
}

}  // namespace
}  // namespace velk
