/*
 * Unpacks short packed rows with several run-length decoders and a zlib stream with the LZ77
 * decoder. The run-length table covers input that ends early and output that fills up. Its
 * decoders are shared between cases, so no state may carry over from one row to the next.
 */
#include "picture/decoders.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace velk {
namespace {

constexpr uint8_t kOld = 0x77;

TEST(RunLengthDecoders, StopAtEitherEndAndLeaveTheRest) {
    TPackbitsRLEDecoder packBits;
    TSGIRLEDecoder sgi8(8), sgi16(16);
    TPSPRLEDecoder psp;
    struct Case {
        const char* Name;
        TDecoder& Decoder;
        Bytes Packed, Expected;
    };
    // PackBits 254 repeats the next byte 257 - 254 = 3 times, while 128 does nothing. An SGI count
    // of 0 ends the row and leaves the bytes behind it. An SGI run that doesn't fit writes
    // nothing, whereas PackBits and PSP fill the space that remains.
    const Case cases[] = {
        {"PackBits", packBits, {2, 1, 2, 3, 128, 254, 9}, {1, 2, 3, 9, 9, 9}},
        {"PackBits literal cut", packBits, {5, 1, 2}, {1, 2, kOld}},
        {"PackBits run without a value", packBits, {0, 1, 254}, {1, kOld}},
        {"PackBits run too long", packBits, {129, 4}, {4, 4}},
        {"SGI", sgi8, {131, 10, 20, 30, 3, 7, 0, 1, 5}, {10, 20, 30, 7, 7, 7, kOld}},
        {"SGI run too long", sgi8, {1, 5, 3, 7}, {5, kOld, kOld}},
        {"SGI words", sgi16, {0, 130, 1, 2, 3, 4, 0, 2, 5, 6, 0, 0}, {1, 2, 3, 4, 5, 6, 5, 6, kOld, kOld}},
        {"PSP", psp, {2, 5, 6, 128, 1, 0, 131, 8}, {5, 6, 8, 8, 8, kOld}},
        {"PSP run too long", psp, {255, 8}, {8, 8}},
    };
    for (const Case& c : cases) {
        Bytes target(c.Expected.size(), kOld);
        const UnpackResult result = c.Decoder.Unpack(c.Packed, target);
        EXPECT_EQ(target, c.Expected) << c.Name;
        // Counts the bytes that changed, so no expected output may contain 0x77 itself.
        EXPECT_EQ(result.Produced, target.size() - std::ranges::count(target, kOld)) << c.Name;
    }
}

TEST(LZ77Decoder, UnpacksAFinishedStreamAgainOnlyAfterAReset) {
    const Bytes packed = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
    for (const bool autoReset : {false, true}) {
        TLZ77Decoder decoder(Z_FINISH, autoReset);
        Bytes target(3);
        EXPECT_EQ(decoder.Unpack(packed, target).Consumed, packed.size());
        EXPECT_EQ(AsText(target), "abc");
        // The same decoder gets the stream again: without the automatic reset it is still at the
        // end and yields nothing.
        EXPECT_EQ(decoder.Unpack(packed, target).Produced, autoReset ? 3 : 0);
    }
}

}  // namespace
}  // namespace velk
