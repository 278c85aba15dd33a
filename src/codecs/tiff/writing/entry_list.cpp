/*
 * Collects the tags of one TIFF directory and writes them to a stream. A value that fits into its
 * entry stays there, while a larger one goes to the stream as soon as it is added and the entry
 * keeps its position. The values of a directory therefore stand before it, and WriteDirectory
 * comes last, once the entries are complete. The TIFFAdd functions turn their arguments into
 * little-endian bytes and hand them to TiffEntryList::Add, which derives the item count from the
 * byte length and the type.
 */
#include "codecs/tiff/writing/entry_list.h"

#include "core/util/arithmetic.h"
#include "platform/base/byte_writer.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

// Larger values of a maker note are previews and tables, which would crowd the rest out of a JPEG segment.
constexpr size_t kNoteValueLimit = 1024;

void PutEntries(ByteWriter& out, std::span<const TiffEntry> entries) {
    out.U16LE(static_cast<uint16_t>(entries.size()));
    for (const TiffEntry& entry : entries)
        out.U16LE(entry.Tag).U16LE(static_cast<uint16_t>(entry.Type)).U32LE(entry.Count).Append(entry.Field);
}

void PutFraction(ByteWriter& out, TiffFraction value, TiffType type) {
    // Just the low end is limited here. A numerator beyond 32 bits would keep its low bits alone,
    // so DoubleToRational bounds its result beforehand. A signed -1 goes out as 0xFFFFFFFF.
    const int64_t lowest = type == TiffType::SignedRational ? INT32_MIN : 0;
    out.U32LE(static_cast<uint32_t>(std::max(value.Numerator, lowest))).U32LE(value.Denominator);
}

// Cuts the bytes to what an entry's field holds, so Add never sends them to the stream and counts
// just the bytes that were kept.
ByteView InlinePart(ByteView bytes) { return bytes.first(std::min(bytes.size(), kTiffInlineSize)); }

}  // namespace

uint32_t TIFFPosition(TStream& stream) {
    const int64_t position = stream.GetPosition();
    // UINT32_MAX itself is refused too, so adding the pad byte in TIFFPadToEven cannot wrap.
    Require(position < UINT32_MAX, "too large for a TIFF file");
    return static_cast<uint32_t>(position);
}

uint32_t TIFFPadToEven(TStream& stream) {
    const uint32_t position = TIFFPosition(stream);
    // TIFF wants values and directories at even offsets. At position 7 one zero byte is written
    // and 8 returned; at 8 nothing is written.
    if (position % 2 != 0) stream.WriteBuffer(Bytes{0});
    return position + position % 2;
}

void TiffEntryList::Add(uint16_t tag, TiffType type, ByteView value) {
    // The count is in items, not bytes: six bytes of Short make 3. The field starts as zeros, so a
    // value shorter than it is followed by zero bytes.
    TiffEntry entry{.Tag = tag, .Type = type, .Count = static_cast<uint32_t>(value.size() / SizeOf(type)), .Field = {}};
    if (entry.IsInline()) {
        CopyBytes(value, entry.Field);
    } else {
        // The position is taken right before the value is written. Any write between the two would
        // make the entry point at other bytes.
        Store<uint32_t>(entry.Field.data(), TIFFPadToEven(stream_), ByteOrder::Little);
        stream_.WriteBuffer(value);
    }
    entries_.push_back(entry);
}

// Drops each entry with the tag, and does nothing if there is none. A value that has already gone
// to the stream stays there with nothing pointing to it.
void TiffEntryList::Remove(uint16_t tag) {
    std::erase_if(entries_, [tag](const TiffEntry& entry) { return entry.Tag == tag; });
}

uint32_t TiffEntryList::WriteDirectory(uint32_t nextDirectory) {
    const uint32_t position = TIFFPadToEven(stream_);
    // TIFF wants the entries in ascending order of tag. Sorting here leaves callers free to add
    // them in any order.
    SortTIFFEntries(entries_);
    ByteWriter out;
    PutEntries(out, entries_);
    // The offset of the next directory follows the last entry, and 0 ends the chain. Two entries
    // thus take 2 + 2 * 12 + 4 = 30 bytes.
    stream_.WriteBuffer(out.U32LE(nextDirectory).View());
    return position;
}

TiffFraction DoubleToRational(double x, TiffType type) {
    const bool isSigned = type == TiffType::SignedRational;
    // The denominator defaults to 1, so this is a plain zero and not the 0 / 0 of a value that
    // cannot be told.
    if (!isSigned && x < 0) return {0};
    // The signed type stores its denominator signed as well, so INT32_MAX bounds both terms. The
    // search runs on the magnitude and the sign returns afterwards: -0.5 becomes -1 / 2.
    const uint32_t largest = isSigned ? INT32_MAX : UINT32_MAX;
    const std::optional<Fraction> nearest = NearestFraction(std::abs(x), largest, largest);
    if (!nearest) return {0, 0};
    const int64_t numerator = nearest->Numerator;
    return {x < 0 ? -numerator : numerator, nearest->Denominator};
}

void TIFFAddByte(TiffEntryList& list, uint16_t tag, int value) {
    list.Add(tag, TiffType::Byte, Bytes{static_cast<uint8_t>(value)});
}

void TIFFAddShort(TiffEntryList& list, uint16_t tag, int value) { TIFFAddShorts(list, tag, {value}); }

void TIFFAddLong(TiffEntryList& list, uint16_t tag, uint32_t value) { TIFFAddLongs(list, tag, {&value, 1}); }

void TIFFAddShorts(TiffEntryList& list, uint16_t tag, const std::vector<int>& values) {
    ByteWriter out;
    for (const int value : values) out.U16LE(static_cast<uint16_t>(value));
    list.Add(tag, TiffType::Short, out.View());
}

void TIFFAddLongs(TiffEntryList& list, uint16_t tag, std::span<const uint32_t> values) {
    ByteWriter out;
    for (const uint32_t value : values) out.U32LE(value);
    list.Add(tag, TiffType::Long, out.View());
}

void TIFFAddRational(TiffEntryList& list, uint16_t tag, TiffFraction value, TiffType type) {
    TIFFAddRationals(list, tag, {&value, 1}, type);
}

void TIFFAddRationals(TiffEntryList& list, uint16_t tag, std::span<const TiffFraction> values, TiffType type) {
    ByteWriter out;
    for (const TiffFraction value : values) PutFraction(out, value, type);
    list.Add(tag, type, out.View());
}

void TIFFAddInlineASCII(TiffEntryList& list, uint16_t tag, std::string_view text) {
    list.Add(tag, TiffType::Ascii, InlinePart(AsBytes(text)));
}

void TIFFAddInlineBytes(TiffEntryList& list, uint16_t tag, ByteView bytes) {
    list.Add(tag, TiffType::Byte, InlinePart(bytes));
}

void TIFFAddASCII(TiffEntryList& list, uint16_t tag, std::string_view text) {
    if (text.empty()) return;
    // The reader keeps a text that stands in its entry whole, so a NUL added there would grow with each save.
    if (text.size() <= kTiffInlineSize) return TIFFAddInlineASCII(list, tag, text);
    // The closing NUL counts as part of an ASCII value, so "Hello" is stored with a count of 6.
    list.Add(tag, TiffType::Ascii, ByteWriter().Text(text).U8(0).View());
}

void TIFFAddWideText(TiffEntryList& list, uint16_t tag, WideView text) {
    if (text.empty()) return;
    ByteWriter out;
    // The text is stored as 16-bit units with a zero unit at the end, but typed as bytes. Two
    // units thus give a count of 6.
    for (const char16_t unit : text) out.U16LE(unit);
    list.Add(tag, TiffType::Byte, out.U16LE(0).View());
}

void TIFFAddIPTC(TiffEntryList& list, const TIptcList& iptc) {
    const Bytes block = iptc.SaveToBlock(false);
    // The type is Long, so the block is filled up to whole items: 10 bytes become 12, with a count
    // of 3.
    if (!block.empty()) list.Add(kTagIptc, TiffType::Long, ByteWriter().Append(block).AlignTo(sizeof(uint32_t)).View());
}

void TIFFAddXMP(TiffEntryList& list, std::string_view packet) {
    if (!packet.empty()) list.Add(kTagXmp, TiffType::Byte, AsBytes(packet));
}

void TIFFAddICC(TiffEntryList& list, const TIccProfile* profile, std::string_view model) {
    if (profile != nullptr && profile->ProfileLength() != 0 && ProfileFitsModel(profile->ProfileBytes(), model))
        list.Add(kTagIccProfile, TiffType::Undefined, profile->ProfileBytes());
}

void TIFFAddMakerNote(TiffEntryList& list, uint16_t tag, const TTagsHandler& note) {
    // A note shorter than a single entry has nothing to carry over.
    if (note.TagsStream.size() < kTiffEntrySize) return;
    std::vector<TiffEntry> kept;
    std::ranges::copy_if(note.Entries(), std::back_inserter(kept), [&](const TiffEntry& entry) {
        // An entry is kept when its value is small, its type is no later than Double, and the note
        // yields the value at its full declared size.
        return entry.ValueSize() < kNoteValueLimit && entry.Type <= TiffType::Double &&
               note.ValueOf(entry).size() == entry.ValueSize();
    });

    // Positions within the note are stream positions, so the place of its values must be known
    // before it is written. With the stream at 101 and three entries kept, the note starts at 102
    // and its values at 102 + 2 + 3 * 12 = 140. Nothing else may be written before the Add below,
    // which puts the note at that very place.
    const size_t valuesStart = TIFFPadToEven(list.Stream()) + sizeof(uint16_t) + kept.size() * kTiffEntrySize;
    ByteWriter values;
    for (TiffEntry& entry : kept) {
        if (entry.IsInline()) continue;
        // The start is even, so aligning the collected values to two bytes makes each position
        // even as well.
        const auto position = static_cast<uint32_t>(valuesStart + values.AlignTo(2).Size());
        values.Append(note.ValueOf(entry));
        // This replaces the entry's old offset, so the value has to be fetched first.
        Store<uint32_t>(entry.Field.data(), position, ByteOrder::Little);
    }
    ByteWriter out;
    PutEntries(out, kept);
    // The entries are followed directly by their values, with no next-directory offset between, as
    // the sum above assumes. With no entry kept, the note is a two-byte zero count that stands in
    // its own entry.
    list.Add(tag, TiffType::Undefined, out.Append(values.View()).View());
}

}  // namespace velk
