#pragma once

#include "core/params/format_fields.h"
#include "platform/base/byte_reader.h"
#include "platform/streams/stream.h"

namespace velk::targa {

enum ImageType : uint8_t { kColorMapped = 1, kTrueColor = 2, kGray = 3, kRunLength = 8 };
enum Descriptor : uint8_t { kRightToLeft = 0x10, kTopDown = 0x20 };

// A packet's first byte holds this flag, and its count less one.
inline constexpr uint8_t kRunPacket = 0x80;
inline constexpr size_t kLongestPacket = 128;

struct Header {
    static constexpr size_t kSize = 18;

    uint8_t IdLength, MapType, Type;
    uint16_t MapStart, MapLength;
    uint8_t MapBits;
    uint16_t X, Y, Width, Height;
    uint8_t Depth, Flags;

    int Kind() const { return Type & ~kRunLength; }
    bool IsCompressed() const { return (Type & kRunLength) != 0; }
    bool IsKnown() const;
};

Header ParseHeader(ByteReader in);
Bytes EncodeHeader(const Header& header);

// The extension area and the footer that leads to it. A file without them leaves the defaults.
void ReadExtension(TStream& stream, int64_t start, TargaFields& fields);
Bytes EncodeExtension(const TargaFields& fields, uint32_t offset);

}  // namespace velk::targa
