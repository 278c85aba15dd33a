/*
 * Writes a recording as a Windows or an enhanced metafile, with one bitmap record for each copy.
 * Each writer first builds the heads of all records in memory, since the file header has to state
 * the total size and the number or the largest size of the records. WriteRecords then sends
 * everything out in order, after the range checks have passed. The bitmaps are borrowed from the
 * recording until then.
 */
#include "platform/metafile/metafile_writer.h"

#include "platform/base/byte_writer.h"
#include "platform/base/numbers.h"
#include "platform/graphics/dib_encoder.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_header.h"
#include "platform/metafile/wmf_records.h"

namespace velk {
namespace {

using Copy = MetafileRecording::Copy;

constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr uint16_t kAnisotropic = 8;
constexpr uint16_t kWmfVersion = 0x0300;
constexpr uint32_t kEmfVersion = 0x00010000;
// Its resolution equals kMetafileDpi, so the frame in hundredths of a millimetre and the bounds in
// dots describe the same size.
constexpr MetafileDevice kDevice;

template <std::integral Field>
Field Fit(std::integral auto value) {
    // As a 16-bit signed field, 32767 passes and 32768 throws, where a plain cast would wrap to a
    // negative number.
    if (!std::in_range<Field>(value)) throw ERangeError("The picture is too large for a metafile");
    return static_cast<Field>(value);
}

template <std::integral Field>
void WriteFields(ByteWriter& out, std::initializer_list<int64_t> values) {
    // The values arrive in 64 bits, so a sum or a size is checked before it is narrowed.
    for (const int64_t value : values) out.Write<Field>(Fit<Field>(value), ByteOrder::Little);
}

// The bits of a bitmap are not copied into their record: they go from the bitmap straight to the stream.
struct Record {
    Bytes Head;
    // Not owned: it points into the recording, which has to outlive the record. Null for a record
    // without a bitmap.
    const TBitmap* Pixels = nullptr;

    uint64_t Size() const { return Head.size() + (Pixels ? DibBitsSize(*Pixels) : 0); }
};

uint64_t TotalSize(std::span<const Record> records) {
    uint64_t size = 0;
    for (const Record& record : records) size += record.Size();
    return size;
}

void WriteRecords(ByteView header, std::span<const Record> records, TStream& stream) {
    stream.WriteBuffer(header);
    for (const Record& record : records) {
        stream.WriteBuffer(record.Head);
        if (record.Pixels) WriteDibBits(*record.Pixels, stream);
    }
}

Record WmfWords(WmfFunction function, std::initializer_list<int64_t> words) {
    ByteWriter out;
    // Sizes in a Windows metafile count 16-bit words, the head included: a record with two
    // parameters has the size 3 + 2 = 5.
    out.U32LE(kWmfRecordHeadSize / 2 + words.size()).U16LE(static_cast<uint16_t>(function));
    WriteFields<int16_t>(out, words);
    return {out.Finish()};
}

Record WmfCopy(const Copy& copy) {
    const TSize size = copy.Pixels.GetSize();
    ByteWriter out;
    // The size is left at zero and patched below, once the length of the bitmap header is known.
    out.U32LE(0).U16LE(static_cast<uint16_t>(WmfFunction::StretchDib)).U32LE(kSourceCopy).U16LE(0);
    // Parameters stand in reverse order of the drawing call, so height comes before width and top
    // before left.
    WriteFields<int16_t>(out, {size.Height, size.Width, 0, 0});
    WriteFields<int16_t>(out, {copy.Area.Height(), copy.Area.Width(), copy.Area.Top, copy.Area.Left});
    out.Append(EncodeDibHeader(copy.Pixels));
    // Counts the bits too, although they follow from the bitmap later. Rows of a DIB are padded to
    // four bytes, so halving loses nothing.
    out.Patch<uint32_t>(0, (out.Size() + DibBitsSize(copy.Pixels)) / 2, ByteOrder::Little);
    return {out.Finish(), &copy.Pixels};
}

ByteWriter PlaceableHeader(TSize size) {
    ByteWriter out;
    out.U32LE(kPlaceableKey);
    // The box is as large as the picture in pixels, with kMetafileDpi units per inch, so a reader
    // gets the same size back.
    WriteFields<int16_t>(out, {0, 0, 0, size.Width, size.Height, kMetafileDpi, 0, 0});
    uint16_t checksum = 0;
    // The checksum is the exclusive or of the ten words before it, so it has to be taken once they
    // are all written.
    for (ByteReader words(out.View()); words.Left() > 0;) checksum ^= words.U16LE();
    out.U16LE(checksum);
    return out;
}

Record EmfCopy(const Copy& copy) {
    // The fields up to the bitmap header take 8 + 16 + 24 + 24 + 8 bytes. Both offsets in the
    // record count from its start, so a field added below changes this number as well.
    constexpr int64_t kFixedSize = 80;
    const TRect area = copy.Area;
    const Bytes header = EncodeDibHeader(copy.Pixels);
    const int64_t bitsOffset = kFixedSize + std::ssize(header), bitsSize = DibBitsSize(copy.Pixels);
    ByteWriter out;
    WriteFields<uint32_t>(out, {static_cast<int64_t>(EmfType::StretchDib), bitsOffset + bitsSize});
    // The bounds include their last pixel, unlike a TRect.
    WriteFields<int32_t>(out, {area.Left, area.Top, area.Right - 1, area.Bottom - 1});
    WriteFields<int32_t>(out, {area.Left, area.Top, 0, 0, copy.Pixels.GetWidth(), copy.Pixels.GetHeight()});
    WriteFields<uint32_t>(out, {kFixedSize, std::ssize(header), bitsOffset, bitsSize, 0, kSourceCopy});
    WriteFields<int32_t>(out, {area.Width(), area.Height()});
    return {out.Append(header).Finish(), &copy.Pixels};
}

Record EmfEnd() {
    constexpr int64_t kSize = 20, kPaletteOffset = 16;
    ByteWriter out;
    // The size appears again as the last field, where a reader coming from the end of the file can
    // find it.
    WriteFields<uint32_t>(out, {static_cast<int64_t>(EmfType::EndOfFile), kSize, 0, kPaletteOffset, kSize});
    return {out.Finish()};
}

// 96 pixels are an inch and give 2540.
int64_t HundredthsOfMillimetre(int pixels) { return Round<int64_t>(pixels * kMillimetresPerInch * 100 / kMetafileDpi); }

}  // namespace

void WritePlaceableWmf(const MetafileRecording& recording, TStream& stream) {
    // The mode has to come before the window extent, which Windows ignores in modes with a fixed
    // scale.
    std::vector<Record> records = {
        WmfWords(WmfFunction::SetMapMode, {kAnisotropic}),
        WmfWords(WmfFunction::SetWindowOrg, {0, 0}),
        WmfWords(WmfFunction::SetWindowExt, {recording.Size.Height, recording.Size.Width}),
    };
    for (const Copy& copy : recording.Copies) records.push_back(WmfCopy(copy));
    records.push_back(WmfWords(WmfFunction::EndOfFile, {}));

    ByteWriter header = PlaceableHeader(recording.Size);
    header.U16LE(kWmfInMemory).U16LE(kWmfHeaderSize / 2).U16LE(kWmfVersion);
    header.U32LE(Fit<uint32_t>((kWmfHeaderSize + TotalSize(records)) / 2)).U16LE(0);
    // The largest record, in words. The list holds at least the mapping and end records, so there
    // is a maximum to dereference.
    header.U32LE(std::ranges::max_element(records, {}, &Record::Size)->Size() / 2).U16LE(0);
    WriteRecords(header.View(), records, stream);
}

void WriteEmf(const MetafileRecording& recording, TStream& stream) {
    // The first entry of the handle table is reserved, so the count is one even though no object
    // is created.
    constexpr uint16_t kReservedHandles = 1;
    std::vector<Record> records;
    records.reserve(recording.Copies.size() + 1);
    for (const Copy& copy : recording.Copies) records.push_back(EmfCopy(copy));
    records.push_back(EmfEnd());

    const auto [width, height] = recording.Size;
    ByteWriter header;
    header.U32LE(static_cast<uint32_t>(EmfType::Header)).U32LE(kEmfHeaderSize);
    WriteFields<int32_t>(header, {0, 0, width - 1, height - 1});
    WriteFields<int32_t>(header, {0, 0, HundredthsOfMillimetre(width), HundredthsOfMillimetre(height)});
    header.U32LE(kEmfSignature).U32LE(kEmfVersion).U32LE(Fit<uint32_t>(kEmfHeaderSize + TotalSize(records)));
    // The header is itself a record, but is not in the list.
    header.U32LE(records.size() + 1).U16LE(kReservedHandles).U16LE(0);
    WriteFields<int32_t>(header, {0, 0, 0});  // No description and no palette.
    WriteFields<int32_t>(
        header, {kDevice.Dots.Width, kDevice.Dots.Height, kDevice.Millimetres.Width, kDevice.Millimetres.Height});
    WriteRecords(header.View(), records, stream);
}

}  // namespace velk
