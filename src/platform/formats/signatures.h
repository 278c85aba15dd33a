#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/bytes.h"

// How a file of a format that both the library and its modules recognise begins. JPEG's start lives with its marker
// codes in jpeg/, and BMP's with the DIB header in graphics/.
namespace velk {

inline constexpr std::string_view kGifSignature = "GIF";
// The version, right after the signature.
inline constexpr std::string_view kGifVersions[] = {"87a", "89a"};

inline constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

// Icons and cursors share a layout, and begin with a reserved zero and then their kind, both 16-bit little-endian.
enum class IconKind : uint16_t { Icon = 1, Cursor = 2 };

// A TIFF file names the byte order of its numbers, then gives its magic number in that order.
inline constexpr std::string_view kTiffLittleEndian = "II", kTiffBigEndian = "MM";
inline constexpr uint16_t kTiffMagic = 42;
// That of BigTIFF, whose offsets have 64 bits.
inline constexpr uint16_t kBigTiffMagic = 43;

struct TiffSignature {
    ByteOrder Order;
    uint16_t Magic;
};

// Nothing when the head names no byte order, or is too short to hold the magic number.
inline std::optional<TiffSignature> ReadTiffSignature(ByteView head) {
    constexpr size_t kSignatureSize = 4;
    if (head.size() < kSignatureSize) return std::nullopt;
    const std::string_view mark = AsText(head).substr(0, kTiffLittleEndian.size());
    if (mark != kTiffLittleEndian && mark != kTiffBigEndian) return std::nullopt;
    const ByteOrder order = mark == kTiffLittleEndian ? ByteOrder::Little : ByteOrder::Big;
    return TiffSignature{order, Load<uint16_t>(head.data() + mark.size(), order)};
}

}  // namespace velk
