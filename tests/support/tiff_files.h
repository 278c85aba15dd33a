#pragma once

#include <tiffio.h>

#include <functional>
#include <map>

#include "platform/base/bytes.h"
#include "support/files.h"
#include "support/pictures.h"

// TIFF files made and read by libtiff.
namespace velk {

struct TiffPage {
    TSize Size;
    int Photometric, Bits, Samples;
    // Strips or tiles, before compression. Words are in the processor's byte order.
    std::vector<Bytes> Blocks;
    std::map<uint32_t, int> Tags;
    std::vector<uint16_t> ExtraSamples;
    // The blocks are stored as they are, whatever compression the tags name.
    bool Raw = false;
    // For tags that are not one integer.
    std::function<void(TIFF*)> SetMore;
};

// A palette is red, blue, and black for the rest.
Bytes MakeTiff(const std::vector<TiffPage>& pages, ByteOrder order = ByteOrder::Big);

// What libtiff makes of a file.
class TiffJudge {
public:
    explicit TiffJudge(ByteView file);
    ~TiffJudge();

    TIFF* Handle() const { return tiff_; }
    // Of a tag that is one short or one long; 0 when the page lacks it.
    int Tag(uint32_t tag) const;
    // Decompressed, and empty on any error.
    Bytes Samples() const;
    Picture Pixels() const;

private:
    ScratchFolder folder_;
    TIFF* tiff_;
};

}  // namespace velk
