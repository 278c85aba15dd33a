#pragma once

#include "picture/png/image_store.h"

namespace velk {

// Converts between the rows of a file and those of an image store. A file's row may be shorter than the store's, and
// then stands for its first pixels.
class PngRowConverter {
public:
    // The header has a known layout. Colours pass through the table; gray levels and indexes do not.
    PngRowConverter(const PngHeader& header, const TLevelTable& gamma);

    void Decode(ByteView samples, PngImageStore& store, int y) const;
    // Fills the store's KeyAlpha. The key is given as in the transparency chunk: 16 bits for each sample.
    void MatchKey(ByteView samples, ByteView key, PngImageStore& store, int y) const;
    // Writes no low bytes, so those of `samples` have to be zero already.
    void Encode(const PngImageStore& store, int y, ByteSpan samples) const;

private:
    void ApplyGamma(ByteSpan samples) const;

    PngHeader header_;
    const TLevelTable* gamma_;  // Null where it would change nothing.
};

}  // namespace velk
