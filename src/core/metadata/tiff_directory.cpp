/*
 * Reads TIFF headers, directories and tag values from a stream of either byte order. A load copies
 * the entries of a directory with their four field bytes raw; the tag readers look an entry up
 * later and take its value from those bytes or from the place that they point to. The stream must
 * therefore outlive the directory's use, and reading from it moves its position.
 */
#include "core/metadata/tiff_directory.h"

#include <unordered_set>

#include "core/util/strings.h"
#include "platform/base/byte_reader.h"

namespace velk {
namespace {

constexpr uint32_t kTextLimit = 1 << 20;

// Leaves the stream just behind the number, which TIFFLoadDirectory counts on. A number cut short
// is none at all.
template <std::integral T>
std::optional<T> NumberAt(const TiffSource& source, uint64_t offset) {
    std::array<uint8_t, sizeof(T)> bytes{};
    source.MoveTo(offset);
    if (source.Stream->Read(bytes) != bytes.size()) return std::nullopt;
    return Load<T>(bytes.data(), source.Order);
}

// SubIFDs is a list of longs that newer writers give a type of its own.
bool HoldsIntegers(const TiffEntry& entry) {
    return entry.Type == TiffType::Short || entry.Type == TiffType::Long || entry.Type == TiffType::Directory;
}

// T must be as wide as the entry's type; only then does an index below Count stay within an inline
// field.
template <std::integral T>
uint32_t ItemOf(const TTIFFDirectory& directory, const TiffEntry& entry, size_t index) {
    if (index >= entry.Count) return 0;
    if (entry.IsInline()) return Load<T>(&entry.Field[index * sizeof(T)], directory.Order);
    return NumberAt<T>(directory, directory.FieldOf(entry) + uint64_t{index} * sizeof(T)).value_or(0);
}

Bytes TextBytesOf(const TTIFFDirectory& directory, uint16_t tag) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    return entry != nullptr && entry->Count < kTextLimit ? TIFFReadTagBytes(directory, tag) : Bytes();
}

template <class Text>
void DropTrailingZeros(Text& text) {
    // With nothing but zeros, find_last_not_of gives npos, which plus one wraps to 0, and the
    // whole text goes.
    text.erase(text.find_last_not_of(typename Text::value_type{}) + 1);
}

}  // namespace

Bytes TiffSource::ReadAtMost(uint64_t offset, uint64_t count) const {
    MoveTo(offset);
    return Stream->ReadAtMost(count);
}

// The limit is in bytes. A stream that ends early gives a shorter value, so a caller that needs
// all of it must compare sizes.
Bytes TTIFFDirectory::ValueOf(const TiffEntry& entry, uint64_t limit) const {
    const uint64_t size = std::min(entry.ValueSize(), limit);
    return entry.IsInline() ? ToBytes(ByteView(entry.Field).first(size)) : ReadAtMost(FieldOf(entry), size);
}

std::optional<TiffHeader> TIFFReadHeader(TStream& stream) {
    std::array<uint8_t, kTiffHeaderSize> bytes{};
    if (stream.Read(bytes) != bytes.size()) return std::nullopt;
    const std::optional<TiffSignature> signature = ReadTiffSignature(bytes);
    if (!signature) return std::nullopt;
    // The magic number is passed over: makers of cameras put their own there.
    return TiffHeader{signature->Order, ByteReader(bytes).At(4).Read<uint32_t>(signature->Order)};
}

TTIFFDirectory TIFFLoadDirectory(const TiffSource& source, uint64_t offset) {
    TTIFFDirectory directory{source, {}};
    const uint16_t count = NumberAt<uint16_t>(source, offset).value_or(0);
    // The table follows the count, where NumberAt left the stream; no other read may come between.
    const Bytes table = source.Stream->ReadAtMost(count * kTiffEntrySize);
    directory.Entries.reserve(table.size() / kTiffEntrySize);
    // Braced initialisers run from left to right, so the reads take the fields in the order in
    // which they are stored. A last entry that is cut short is dropped.
    for (ByteReader in(table); in.Left() >= kTiffEntrySize;)
        directory.Entries.push_back({.Tag = in.Read<uint16_t>(source.Order),
                                     .Type = TiffType{in.Read<uint16_t>(source.Order)},
                                     .Count = in.Read<uint32_t>(source.Order),
                                     .Field = {in.U8(), in.U8(), in.U8(), in.U8()}});
    return directory;
}

TiffChain TIFFReadIFD(const TiffSource& source, int index, uint32_t offset) {
    const uint64_t size = source.Size();
    TiffChain chain;
    for (std::unordered_set<uint32_t> visited; visited.insert(offset).second;) {
        const uint16_t entries = NumberAt<uint16_t>(source, offset).value_or(0);
        if (entries == 0) break;
        // Tested before Count goes up, so the index counts from zero. The walk goes on afterwards
        // to count the rest of the chain, and an offset seen before ends it.
        if (chain.Count == index) chain.Selected = TIFFLoadDirectory(source, offset);
        // A directory at 8 with three entries has its link at 8 + 2 + 36 = 46. In 64 bits, an
        // offset near 4 GB cannot wrap round and pass the size test.
        const uint64_t link = uint64_t{offset} + sizeof entries + entries * kTiffEntrySize;
        if (link >= size) break;
        ++chain.Count;
        offset = NumberAt<uint32_t>(source, link).value_or(0);
        if (offset < kTiffHeaderSize) break;
    }
    return chain;
}

// The first of several entries with the tag wins. The pointer holds only while the directory's
// entries stay in place.
const TiffEntry* TIFFFindTag(const TTIFFDirectory& directory, uint16_t tag) {
    const auto entry = std::ranges::find(directory.Entries, tag, &TiffEntry::Tag);
    return entry == directory.Entries.end() ? nullptr : &*entry;
}

int TIFFReadIntTag(const TTIFFDirectory& directory, uint16_t tag, int fallback) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    if (entry == nullptr) return fallback;
    // A big-endian short 5 is stored as 00 05 00 00, which read as one long would be 327680, so
    // narrow types are read by their width. A wider type gives the field itself, which is an
    // offset when the value is not inline.
    switch (SizeOf(entry->Type)) {
        case 1: return static_cast<int>(ItemOf<uint8_t>(directory, *entry, 0));
        case 2: return static_cast<int>(ItemOf<uint16_t>(directory, *entry, 0));
        default: return static_cast<int>(directory.FieldOf(*entry));
    }
}

// Zero also stands for a missing tag, another type or an index past the end.
uint32_t TIFFReadIntItem(const TTIFFDirectory& directory, uint16_t tag, size_t index) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    if (entry == nullptr || !HoldsIntegers(*entry)) return 0;
    return entry->Type == TiffType::Short ? ItemOf<uint16_t>(directory, *entry, index)
                                          : ItemOf<uint32_t>(directory, *entry, index);
}

std::vector<uint32_t> TIFFReadIntArray(const TTIFFDirectory& directory, uint16_t tag, size_t limit) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    if (entry == nullptr || !HoldsIntegers(*entry)) return {};
    const size_t itemSize = SizeOf(entry->Type);
    const Bytes bytes = directory.ValueOf(*entry, uint64_t{limit} * itemSize);
    ByteReader in(bytes);
    std::vector<uint32_t> items(bytes.size() / itemSize);
    for (uint32_t& item : items)
        item = entry->Type == TiffType::Short ? in.Read<uint16_t>(directory.Order) : in.Read<uint32_t>(directory.Order);
    return items;
}

double TiffRational::Value(bool isSigned) const {
    const auto real = [&](uint32_t stored) {
        return isSigned ? static_cast<double>(static_cast<int32_t>(stored)) : static_cast<double>(stored);
    };
    // 5/0 gives 5. FF FF FF FF over 2 is -0.5 when signed and 2147483647.5 otherwise.
    return real(Numerator) / (Denominator == 0 ? 1 : real(Denominator));
}

std::optional<TiffRational> TIFFReadRational(const TTIFFDirectory& directory, uint16_t tag, size_t index) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    if (entry == nullptr || index >= entry->Count) return std::nullopt;
    const uint64_t offset = directory.FieldOf(*entry) + uint64_t{index} * SizeOf(TiffType::Rational);
    const auto numerator = NumberAt<uint32_t>(directory, offset);
    const auto denominator = NumberAt<uint32_t>(directory, offset + sizeof(uint32_t));
    if (!numerator || !denominator) return std::nullopt;
    return TiffRational{*numerator, *denominator};
}

bool IsReadAsSigned(const TiffEntry& entry, RationalSign sign) {
    return sign == RationalSign::Signed || entry.Type == TiffType::SignedRational;
}

double TIFFReadRationalItem(const TTIFFDirectory& directory, uint16_t tag, size_t index, RationalSign sign) {
    const std::optional<TiffRational> stored = TIFFReadRational(directory, tag, index);
    // A stored fraction proves that the tag is there, so this lookup cannot give null.
    return stored ? stored->Value(IsReadAsSigned(*TIFFFindTag(directory, tag), sign)) : 0;
}

double TIFFReadRationalTag(const TTIFFDirectory& directory, uint16_t tag, RationalSign sign) {
    return TIFFReadRationalItem(directory, tag, 0, sign);
}

Bytes TIFFReadTagBytes(const TTIFFDirectory& directory, uint16_t tag) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    return entry == nullptr ? Bytes() : directory.ValueOf(*entry, entry->Count);
}

std::string TIFFReadStringTag(const TTIFFDirectory& directory, uint16_t tag) {
    std::string text(AsText(TextBytesOf(directory, tag)));
    // AB and a NUL keep the NUL, as three bytes fit in the entry; ABCD and a NUL become ABCD.
    if (text.size() > kTiffInlineSize) DropTrailingZeros(text);
    return text;
}

WideString TIFFReadWideTag(const TTIFFDirectory& directory, uint16_t tag) {
    const Bytes bytes = TextBytesOf(directory, tag);
    WideString text;
    // Little-endian whatever the directory's order is; an odd last byte is left out.
    for (ByteReader in(bytes); in.Left() >= sizeof(char16_t);) text.push_back(in.U16LE());
    DropTrailingZeros(text);
    return text;
}

std::string BytesToDottedString(ByteView bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text.append(text.empty() ? "" : ".").append(std::to_string(byte));
    return text;
}

Bytes DottedStringToBytes(std::string_view text) {
    Bytes bytes;
    while (!text.empty()) {
        const std::string_view part = text.substr(0, text.find('.'));
        bytes.push_back(static_cast<uint8_t>(StrToIntOr(part, 0)));
        // The last part may have no dot behind it, and remove_prefix must not go past the end.
        text.remove_prefix(std::min(part.size() + 1, text.size()));
    }
    return bytes;
}

}  // namespace velk
