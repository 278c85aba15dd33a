#pragma once

#include "codecs/tiff/coders/fax_codes.h"
#include "core/params/format_fields.h"

namespace velk {

// Writes one strip in a fax coding of ITU-T T.4 or T.6. Rows hold at least (width + 7) / 8 bytes, with 1 for black.
class FaxEncoder final : public TiffStripEncoder {
public:
    // `coding` is one of the four fax compressions.
    FaxEncoder(TStream& stream, TTiffCompression coding, int width, int fillOrder);

    void EncodeRow(ByteView row) override;
    void Finish() override;

private:
    void CCITTHuffmanEncodeRowAligned(ByteView row);
    void CCITTHuffmanEncodeRow(ByteView row);
    void CCITTG3EncodeRow(ByteView row);
    void CCITTG4EncodeRow(ByteView row);

    void PutOneDimensional(ByteView row);
    void PutTwoDimensional(ByteView row);
    void PutRun(bool black, int64_t run);
    void Put(fax::Code code) { output_.Put(code.Bits, code.Length); }

    CodeWriter output_;
    TTiffCompression coding_;
    int64_t width_;
    // Empty before the first row, which reads as all white.
    Bytes above_;
};

}  // namespace velk
