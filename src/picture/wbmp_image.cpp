/*
 * Turns wireless bitmaps into TBitmap pictures and back. Loading reads four variable-length
 * numbers and keeps the rest of the stream as raw rows; pixels are decoded when DecodedBitmap is
 * first called, and bitmap_ then caches them. A load can therefore succeed on data that fails
 * later, when it is drawn. Saving packs bitmap_ into the file data and writes that.
 */
#include "picture/wbmp_image.h"

#include "core/streams/wide_file_stream.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

constexpr char kScanLineOutOfRange[] = "扫描线索引超界";

constexpr int kGroupBits = 7;
// Five groups carry 35 bits, enough for 32; four would carry 28.
constexpr int kMaxGroups = 5;
constexpr uint8_t kGroupMask = 0x7F;
constexpr uint8_t kMoreFollows = 0x80;

TBitmap Decode(const TWBMPFile& file) {
    if (file.Height == 0) throw EInvalidGraphic(kScanLineOutOfRange);
    const TSize size{static_cast<int>(file.Width), static_cast<int>(file.Height)};
    const uint64_t rowBytes = PackedRowBytes(file.Width, 1);
    // Checked before allocating, so that a short file claiming a huge size costs no memory. The
    // product is taken in 64 bits and cannot overflow.
    Require(!size.IsEmpty() && rowBytes * file.Height <= file.Data.size(), "rows end early");
    TBitmap bitmap;
    bitmap.AllocateForOverwrite(size, pf1bit);
    ByteReader rows(file.Data);
    // CopyBytes stops at the shorter side, so a scan line may be longer than a stored row.
    for (int y = 0; y < size.Height; ++y) CopyBytes(rows.Take(rowBytes), bitmap.ScanLine(y));
    return bitmap;
}

}  // namespace

uint32_t ReadWBMPInt(TStream& stream) {
    uint64_t value = 0;
    for (int group = 0; group < kMaxGroups; ++group) {
        uint8_t byte = 0;
        stream.ReadBuffer({&byte, 1});
        value = value << kGroupBits | (byte & kGroupMask);
        // Only the fifth group can take the value past 32 bits. The bytes 0x82 0x2C give 2 << 7 |
        // 44 = 300.
        if (!(byte & kMoreFollows) && value <= UINT32_MAX) return value;
    }
    ThrowBadData("number too large");
}

size_t WriteWBMPInt(TStream& stream, uint32_t value) {
    ByteWriter out;
    // Leading zero groups are skipped and the last group is written regardless, so 0 takes one
    // byte.
    for (int shift = (kMaxGroups - 1) * kGroupBits; shift > 0; shift -= kGroupBits)
        if (value >> shift != 0) out.U8(kMoreFollows | (value >> shift & kGroupMask));
    stream.WriteBuffer(out.U8(value & kGroupMask).View());
    return out.Size();
}

void TWBMPFile::ReadFrom(TStream& stream) {
    TypeField = ReadWBMPInt(stream);
    FixHeader = ReadWBMPInt(stream);
    Width = ReadWBMPInt(stream);
    Height = ReadWBMPInt(stream);
    Data = stream.ReadToEnd();
}

void TWBMPFile::WriteTo(TStream& stream) const {
    for (const uint32_t value : {uint32_t{TypeField}, uint32_t{FixHeader}, Width, Height}) WriteWBMPInt(stream, value);
    stream.WriteBuffer(Data);
}

void TWBMPFile::Assign(const TWBMPFile& source) {
    Data = source.Data;
    Width = source.Width;
    Height = source.Height;
}

void TWBMPImage::LoadFromStream(TStream& stream) {
    // While a bitmap exists DecodedBitmap ignores the file data, so the old one has to go.
    bitmap_.reset();
    fileData_.ReadFrom(stream);
}

bool TWBMPImage::LoadFromWideFile(WideView name) {
    return Attempt([&] {
        TWideFileStream stream(name, FileMode::ReadShared);
        LoadFromStream(stream);
        return true;
    });
}

void TWBMPImage::SaveToStream(TStream& stream) {
    if (!bitmap_) return;
    // This reduces the picture in memory too, not just what is saved.
    bitmap_->SetPixelFormat(pf1bit);
    ByteWriter rows;
    const size_t rowBytes = PackedRowBytes(GetWidth(), 1);
    for (int y = 0; y < GetHeight() && rowBytes != 0; ++y) rows.Append(bitmap_->ScanLine(y).first(rowBytes));
    fileData_.Width = GetWidth();
    fileData_.Height = GetHeight();
    fileData_.Data = rows.Finish();
    fileData_.WriteTo(stream);
}

const TBitmap& TWBMPImage::DecodedBitmap() const {
    if (!bitmap_) {
        // UsePalette and the two colours count at this moment; changing them later leaves the
        // cached bitmap as it is.
        bitmap_ = Decode(fileData_);
        if (UsePalette) bitmap_->SetPalette(TwoColorPalette());
    }
    return *bitmap_;
}

std::vector<Bgr> TWBMPImage::GetPalette() const {
    if (!bitmap_) return {};
    if (UsePalette) return TwoColorPalette();
    return {bitmap_->GetPalette().begin(), bitmap_->GetPalette().end()};
}

uint64_t WBMPPackedSize(const TBitmap& bitmap) { return PackedRowBytes(bitmap.GetWidth(), 1) * bitmap.GetHeight(); }

bool LoadWBMPToBitmap(TBitmap& bitmap, WideView name) {
    TWBMPImage image;
    return image.LoadFromWideFile(name) && Attempt([&] {
               TBitmap picture;
               // This call decodes and may throw for missing rows, hence its place inside Attempt.
               // Draw then reuses the cached bitmap.
               picture.AllocateForOverwrite(image.DecodedBitmap().GetSize(), pf24bit);
               TCanvas(picture).Draw({}, image);
               bitmap = std::move(picture);
               return true;
           });
}

}  // namespace velk
