/*
 * Copies a maker note out of its file into a small directory that stands alone. NoteDirectory
 * decides whether the note can be read as a directory, ItemsOf fetches the values in little-endian
 * order, and LayOut writes entries and values with new offsets. The handler keeps those bytes and
 * the entries parsed from them, and opens a stream over the bytes for each read.
 */
#include "core/metadata/tags_handler.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr size_t kMaxNoteEntries = 256;

struct NoteItem {
    TiffEntry Entry;
    Bytes Value;
};

// The notes of many makers start with a name and not with a directory; read as one, that fails these tests.
std::optional<TTIFFDirectory> NoteDirectory(const TTIFFDirectory& directory, const TiffEntry& note) {
    const Bytes head = directory.ReadAtMost(directory.FieldOf(note), std::min<size_t>(note.Count, sizeof(uint16_t)));
    if (head.size() < sizeof(uint16_t)) return std::nullopt;
    const size_t count = ByteReader(head).Read<uint16_t>(directory.Order);
    // A note that starts with the letters AB would claim 16961 entries in little-endian order, and
    // one with ten entries needs 120 bytes for its table alone.
    if (count > kMaxNoteEntries || note.Count < count * kTiffEntrySize) return std::nullopt;
    TTIFFDirectory loaded = TIFFLoadDirectory(directory, directory.FieldOf(note));
    if (std::ranges::any_of(loaded.Entries, [](const TiffEntry& entry) { return entry.Type > TiffType::Double; }))
        return std::nullopt;
    return loaded;
}

// A fraction is two 32-bit numbers, so 00 00 00 01 00 00 00 02 becomes 01 00 00 00 02 00 00 00;
// reversed as eight bytes, it would trade numerator and denominator.
void SwapNumbers(ByteSpan value, TiffType type) {
    const bool isFraction = type == TiffType::Rational || type == TiffType::SignedRational;
    const size_t numberSize = isFraction ? sizeof(uint32_t) : SizeOf(type);
    for (; value.size() >= numberSize; value = value.subspan(numberSize)) std::ranges::reverse(value.first(numberSize));
}

std::vector<NoteItem> ItemsOf(const TTIFFDirectory& note) {
    std::vector<NoteItem> items;
    // Entries that all point at the same bytes must not multiply them.
    uint64_t allowance = note.Size();
    for (const TiffEntry& entry : note.Entries) {
        // An allowance of 1000 bytes lets two entries take the same 400 bytes and refuses a third,
        // as 200 are left.
        if (static_cast<int32_t>(note.FieldOf(entry)) <= 0 || entry.ValueSize() > allowance) continue;
        Bytes value = note.ValueOf(entry);
        allowance -= value.size();
        // LayOut writes the entry's count as it stands, so a value that the file cuts short cannot
        // be kept.
        if (value.size() != entry.ValueSize()) continue;
        if (note.Order == ByteOrder::Big) SwapNumbers(value, entry.Type);
        items.push_back({entry, std::move(value)});
    }
    return items;
}

Bytes LayOut(std::span<const NoteItem> items) {
    // Three entries take 2 + 36 bytes, so the first long value lies at 38 and, if it has 10 bytes,
    // the next at 48.
    const size_t valuesStart = sizeof(uint16_t) + items.size() * kTiffEntrySize;
    ByteWriter out;
    ByteWriter values;
    out.U16LE(static_cast<uint16_t>(items.size()));
    for (const auto& [entry, value] : items) {
        out.U16LE(entry.Tag).U16LE(static_cast<uint16_t>(entry.Type)).U32LE(entry.Count);
        if (entry.IsInline()) {
            out.Append(value).Zeros(kTiffInlineSize - value.size());
        } else {
            out.U32LE(static_cast<uint32_t>(valuesStart + values.Size()));
            values.Append(value);
        }
    }
    return out.Append(values.View()).Finish();
}

}  // namespace

void TTagsHandler::ReloadEntries() {
    TMemoryViewStream stream(TagsStream);
    entries_ = TIFFLoadDirectory({&stream}, 0).Entries;
}

Bytes TTagsHandler::ValueOf(const TiffEntry& entry) const {
    TMemoryViewStream stream(TagsStream);
    return TTIFFDirectory{{&stream}, {}}.ValueOf(entry);
}

bool TTagsHandler::HasTag(uint16_t tag) const { return std::ranges::count(entries_, tag, &TiffEntry::Tag) != 0; }

std::string TTagsHandler::ReadTagText(uint16_t tag) const {
    TMemoryViewStream stream(TagsStream);
    return TIFFReadStringTag({{&stream}, entries_}, tag);
}

TTagsHandler TIFFReadMakerNote(const TTIFFDirectory& directory, uint16_t tag) {
    TTagsHandler handler;
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    if (const auto note = entry != nullptr ? NoteDirectory(directory, *entry) : std::nullopt) {
        handler.TagsStream = LayOut(ItemsOf(*note));
        // The loaded entries held offsets into the file; these are the ones that LayOut gave.
        handler.ReloadEntries();
    }
    return handler;
}

}  // namespace velk
