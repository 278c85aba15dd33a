/*
 * Writes a bitmap's rows as they are stored, behind a header describing that format, so no pixel
 * is converted. WriteBmp puts a file header before the same header and bits that the other
 * functions give singly.
 */
#include "platform/graphics/dib_encoder.h"

#include "platform/base/byte_writer.h"
#include "platform/graphics/dib_header.h"

namespace velk {
namespace {

const DibSection& PixelsOf(const TBitmap& bitmap) {
    if (bitmap.IsEmpty()) throw EInvalidGraphic("An empty bitmap cannot be saved");
    return bitmap.Section();
}

}  // namespace

Bytes EncodeDibHeader(const TBitmap& bitmap) {
    const DibSection& pixels = PixelsOf(bitmap);
    // Without masks, readers take 16-bit pixels for 5-5-5, but these are 5-6-5.
    const bool needsMasks = pixels.Format() == pf16bit;
    ByteWriter out;
    out.U32LE(kDibInfoHeaderSize).U32LE(pixels.Size().Width).U32LE(pixels.Size().Height);
    out.U16LE(/*planes*/ 1).U16LE(StoredBitsOf(pixels.Format()));
    out.U32LE(static_cast<uint32_t>(needsMasks ? DibCompression::BitFields : DibCompression::None));
    out.U32LE(DibBitsSize(bitmap));
    // No resolution, and all colours used and important.
    out.Zeros(kDibInfoHeaderSize - out.Size());
    if (needsMasks) out.U32LE(kMasks565.Red).U32LE(kMasks565.Green).U32LE(kMasks565.Blue);
    for (const Bgr color : pixels.Colors()) out.U8(color.B).U8(color.G).U8(color.R).U8(0);
    return out.Finish();
}

uint32_t DibBitsSize(const TBitmap& bitmap) {
    return static_cast<uint32_t>(PixelsOf(bitmap).RowBytes() * bitmap.GetHeight());
}

void WriteDibBits(const TBitmap& bitmap, TStream& stream) {
    const DibSection& pixels = PixelsOf(bitmap);
    // A positive height in the header declares bottom-up rows, so the last is written first.
    for (int y = bitmap.GetHeight() - 1; y >= 0; --y) stream.WriteBuffer(pixels.Row(y));
}

void WriteBmp(const TBitmap& bitmap, TStream& stream) {
    // Built first because its length fixes the offset of the bits, 54 for 24-bit pixels. An empty
    // bitmap also throws here, before anything reaches the stream.
    const Bytes header = EncodeDibHeader(bitmap);
    const auto bitsOffset = static_cast<uint32_t>(kBmpFileHeaderSize + header.size());
    ByteWriter out;
    out.Text(kBmpSignature).U32LE(bitsOffset + DibBitsSize(bitmap)).U32LE(/*reserved*/ 0).U32LE(bitsOffset);
    stream.WriteBuffer(out.Append(header).View());
    WriteDibBits(bitmap, stream);
}

}  // namespace velk
