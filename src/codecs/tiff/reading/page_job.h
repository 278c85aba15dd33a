#pragma once

#include "codecs/tiff/reading/tiff_vars.h"
#include "core/image/alpha_mask.h"
#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

// So much of something may be used, and a page that asks for more is bad data.
class Allowance {
public:
    explicit Allowance(uint64_t amount) : left_(amount) {}

    uint64_t Left() const { return left_; }
    void Spend(uint64_t amount) {
        Require(amount <= left_, "TIFF page costs too much");
        left_ -= amount;
    }

private:
    uint64_t left_;
};

// A few bytes of directory can name the same data thousands of times, or tiles and JPEG frames of any size.
struct PageBudget {
    Allowance CodedBytes;
    Allowance DecodedBytes;
    Allowance JpegPixels;
    Allowance JpegWork;
};

// The decoding of one page's pixels.
struct PageJob {
    const TiffSource& Source;
    const TTIFFVars& Page;
    TImageContainer& Bitmap;
    TImageParams& Params;
    TProgressRecord& Progress;
    PageBudget Budget;
    // Null unless alpha is taken.
    TAlphaMask* Mask = nullptr;
    bool HasPixels = false;

    // A count of 0 reads to the end of the stream.
    Bytes ReadCoded(uint64_t offset, uint64_t count) {
        Bytes data = Source.ReadAtMost(offset, count != 0 ? count : UINT64_MAX);
        Budget.CodedBytes.Spend(data.size());
        return data;
    }
};

// A strip or a tile. It may reach beyond the right edge of the picture, but not beyond the bottom.
struct TiffBlock {
    TPoint Corner;
    TSize Size;
};

// Item `index` of a list of offsets or byte counts that may be too short.
inline uint32_t ItemOrZero(std::span<const uint32_t> items, size_t index) {
    return index < items.size() ? items[index] : 0;
}

}  // namespace velk
