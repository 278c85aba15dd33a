#pragma once

#include <optional>
#include <string>

#include "core/metadata/tiff_tags.h"
#include "platform/base/text.h"
#include "platform/streams/stream.h"

// The directories of a TIFF structure and the values of their tags. One bad offset must not cost a photograph its
// other tags, so nothing here throws for bad data: what the stream does not hold reads as absent.
namespace velk {

struct TiffEntry {
    uint16_t Tag;
    TiffType Type;
    uint32_t Count;
    // The value or its offset, in the file's byte order.
    std::array<uint8_t, kTiffInlineSize> Field;

    uint64_t ValueSize() const { return uint64_t{Count} * SizeOf(Type); }
    bool IsInline() const { return ValueSize() <= kTiffInlineSize; }
    friend bool operator==(const TiffEntry&, const TiffEntry&) = default;
};

// A TIFF structure in a stream, which must outlive it. Reading moves the stream's position.
struct TiffSource {
    TStream* Stream = nullptr;
    ByteOrder Order = ByteOrder::Little;
    // The stream position that offsets count from.
    int64_t BaseOffset = 0;

    uint64_t Size() const { return std::max<int64_t>(Stream->GetSize() - BaseOffset, 0); }
    void MoveTo(uint64_t offset) const { Stream->SetPosition(BaseOffset + static_cast<int64_t>(offset)); }
    Bytes ReadAtMost(uint64_t offset, uint64_t count) const;
};

struct TiffHeader {
    ByteOrder Order;
    uint32_t FirstDirectory;
};

// From the stream's position; none without a byte-order signature.
std::optional<TiffHeader> TIFFReadHeader(TStream& stream);

struct TTIFFDirectory : TiffSource {
    std::vector<TiffEntry> Entries;

    uint32_t FieldOf(const TiffEntry& entry) const { return Load<uint32_t>(entry.Field.data(), Order); }
    // As stored, and no more than `limit` bytes.
    Bytes ValueOf(const TiffEntry& entry, uint64_t limit = UINT64_MAX) const;
};

// The one directory at that offset, with those of its entries that are whole.
TTIFFDirectory TIFFLoadDirectory(const TiffSource& source, uint64_t offset);

struct TiffChain {
    int Count = 0;
    std::optional<TTIFFDirectory> Selected;
};

// Counts the directories of the chain that starts at the offset, and loads the one with that index.
TiffChain TIFFReadIFD(const TiffSource& source, int index, uint32_t offset);

// The first entry with that tag, or null.
const TiffEntry* TIFFFindTag(const TTIFFDirectory& directory, uint16_t tag);

// The first value of a tag of bytes or shorts; of any other tag the entry's whole field.
int TIFFReadIntTag(const TTIFFDirectory& directory, uint16_t tag, int fallback);
// These two read shorts and longs only. An item that is not there is 0.
uint32_t TIFFReadIntItem(const TTIFFDirectory& directory, uint16_t tag, size_t index);
std::vector<uint32_t> TIFFReadIntArray(const TTIFFDirectory& directory, uint16_t tag, size_t limit = UINT32_MAX);

enum class RationalSign : uint8_t { ByType, Signed };

// A rational's two numbers as the file stores them, since 0 / 0 means "unknown" where the value would be 0.
struct TiffRational {
    uint32_t Numerator = 0, Denominator = 0;

    // A denominator of 0 counts as 1.
    double Value(bool isSigned) const;
    friend bool operator==(const TiffRational&, const TiffRational&) = default;
};

// None when the item is not there.
std::optional<TiffRational> TIFFReadRational(const TTIFFDirectory& directory, uint16_t tag, size_t index);
bool IsReadAsSigned(const TiffEntry& entry, RationalSign sign);

// As TiffRational::Value, and a value that is not there is 0.
double TIFFReadRationalItem(const TTIFFDirectory& directory, uint16_t tag, size_t index,
                            RationalSign sign = RationalSign::ByType);
double TIFFReadRationalTag(const TTIFFDirectory& directory, uint16_t tag, RationalSign sign = RationalSign::ByType);

// The count is taken as bytes, whatever the type.
Bytes TIFFReadTagBytes(const TTIFFDirectory& directory, uint16_t tag);

// A text that stands in its entry keeps every byte; a longer one loses its trailing zeros.
std::string TIFFReadStringTag(const TTIFFDirectory& directory, uint16_t tag);
// UTF-16, little-endian in either byte order.
WideString TIFFReadWideTag(const TTIFFDirectory& directory, uint16_t tag);

// The bytes 2, 2, 0, 0 are "2.2.0.0".
std::string BytesToDottedString(ByteView bytes);
Bytes DottedStringToBytes(std::string_view text);

inline bool CompareTIFFEntryTags(const TiffEntry& a, const TiffEntry& b) { return a.Tag < b.Tag; }
inline void SortTIFFEntries(std::span<TiffEntry> entries) { std::ranges::stable_sort(entries, CompareTIFFEntryTags); }

}  // namespace velk
