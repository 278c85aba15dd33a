#pragma once

#include "codecs/tiff/writing/page_plan.h"

namespace velk {

// A page's rows as the file holds them before compression.
class StoredRows {
public:
    explicit StoredRows(const TiffPagePlan& plan);

    // Valid until the next call.
    ByteView Row(int y);

private:
    void StoreBilevel(ByteView bits);
    void StoreIndexes(std::span<const Bgr> pixels);
    void StoreColors(std::span<const Bgr> pixels, int y);

    const TiffPagePlan& plan_;
    Bytes row_;
    Bytes scratch_;
};

}  // namespace velk
