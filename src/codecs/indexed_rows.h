#pragma once

#include <optional>

#include "core/pixels/quantizer.h"

namespace velk {

// A picture as a palette and rows of indexes of 1, 4 or 8 bits, for the writers of such formats.
// A row lasts until the next one is asked for.
class IndexedRows {
public:
    IndexedRows(const TImageContainer& bitmap, unsigned bits);

    // One entry for each value of an index.
    std::vector<Bgr> Colors() const { return {palette_.begin(), palette_.begin() + (1 << bits_)}; }
    const ColorTable& Palette() const { return palette_; }

    // A byte for each pixel, and the same at the picture's depth.
    ByteView Indexes(int y);
    ByteView Packed(int y);

private:
    void ReduceToOneBit();

    const TImageContainer* image_;
    std::unique_ptr<TImageContainer> converted_;
    unsigned bits_;
    ColorTable palette_{};
    std::optional<TQuantizer> quantizer_;
    Bytes indexes_, packed_;
};

// True for a picture of palette indexes that are all below the limit, which a smaller palette can then keep.
bool HasIndexesBelow(const TImageContainer& bitmap, int limit);

}  // namespace velk
