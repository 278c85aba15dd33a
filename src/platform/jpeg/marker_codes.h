#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The markers of a JPEG stream, which the library and its modules read alike.
namespace velk {

// Every marker is this byte followed by its code.
inline constexpr uint8_t kMarkerPrefix = 0xFF;

// The second byte of a marker.
inline constexpr uint8_t kMarkerTemporary = 0x01;
inline constexpr uint8_t kMarkerFirstFrame = 0xC0;
inline constexpr uint8_t kMarkerExtendedFrame = 0xC1;
inline constexpr uint8_t kMarkerProgressiveFrame = 0xC2;
inline constexpr uint8_t kMarkerLosslessFrame = 0xC3;
inline constexpr uint8_t kMarkerHuffmanTables = 0xC4;
inline constexpr uint8_t kMarkerExtension = 0xC8;
inline constexpr uint8_t kMarkerArithmeticFrame = 0xC9;
inline constexpr uint8_t kMarkerProgressiveArithmeticFrame = 0xCA;
inline constexpr uint8_t kMarkerArithmeticTables = 0xCC;
inline constexpr uint8_t kMarkerLastFrame = 0xCF;
inline constexpr uint8_t kMarkerFirstRestart = 0xD0;
inline constexpr uint8_t kMarkerStartOfImage = 0xD8;
inline constexpr uint8_t kMarkerEndOfImage = 0xD9;
inline constexpr uint8_t kMarkerStartOfScan = 0xDA;
inline constexpr uint8_t kMarkerApp0 = 0xE0;
inline constexpr uint8_t kMarkerApp1 = 0xE1;
inline constexpr uint8_t kMarkerApp2 = 0xE2;
inline constexpr uint8_t kMarkerApp13 = 0xED;
inline constexpr uint8_t kMarkerApp14 = 0xEE;
inline constexpr uint8_t kMarkerApp15 = 0xEF;
inline constexpr uint8_t kMarkerComment = 0xFE;

// Of the codes from the first frame to the last, three start no frame.
constexpr bool IsFrameMarker(uint8_t code) {
    return code >= kMarkerFirstFrame && code <= kMarkerLastFrame && code != kMarkerHuffmanTables &&
           code != kMarkerExtension && code != kMarkerArithmeticTables;
}

// A marker read as one big-endian number.
constexpr uint16_t MarkerWord(uint8_t code) { return static_cast<uint16_t>(kMarkerPrefix << 8 | code); }

// The start of every JPEG picture, and with the prefix of the marker after it, the signature of a JPEG file.
inline constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
inline constexpr std::string_view kJpegStartOfImage = kJpegSignature.substr(0, 2);

// A segment's 16-bit length counts itself too.
inline constexpr size_t kMaxSegmentPayload = 65533;
// The prefix, the code and the length, before a segment's payload.
inline constexpr size_t kSegmentHeadSize = 4;

}  // namespace velk
