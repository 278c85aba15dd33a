#pragma once

#include "platform/base/byte_writer.h"
#include "support/pictures.h"

// Files of the picture classes that no other program here writes.
namespace velk {

enum PspCompression : uint16_t { kPspRaw, kPspRunLength, kPspDeflate };

struct PspChannel {
    uint16_t Plane;
    Bytes Stored;
    uint16_t BitmapType = 0;
};

// A Paint Shop Pro file, built block by block.
struct Psp {
    uint16_t Depth = 24;
    TSize Size = {2, 1};
    bool Gray = false;
    uint16_t Packing = kPspRaw, Version = 5;
    // What each layer holds between its information and its counts, as later versions write it.
    Bytes LayerExtras = {};

    Bytes Block(uint16_t id, const Bytes& content) const;
    Bytes Palette(uint32_t count, const Bytes& entries) const;
    Bytes Layer(const std::vector<PspChannel>& channels, TRect area = {}, uint8_t type = 0) const;
    Bytes With(const Bytes& layers, const Bytes& palette = {}) const;
    Bytes Of(const std::vector<PspChannel>& channels, TRect area = {}) const { return With(Layer(channels, area)); }

private:
    Bytes Chunk(ByteWriter& fields) const;
};

// Neutral in colour, and black but for the first pixel: the base picture of 768 by 512, or the first preview of
// an overview pack, 192 by 128.
Bytes PcdFile(bool overview, uint8_t rotation);

}  // namespace velk
