#pragma once

#include "core/metadata/icc_profile.h"
#include "core/metadata/iptc_list.h"
#include "core/metadata/tags_handler.h"

// Builds the directories of a little-endian TIFF structure whose offsets are stream positions. All of this throws
// EInOutError for a short write, and EBadData for a position that 32 bits cannot tell.
namespace velk {

uint32_t TIFFPosition(TStream& stream);
// Gives the position reached.
uint32_t TIFFPadToEven(TStream& stream);

// One directory in the making. A value too large for its entry goes to the stream at once.
class TiffEntryList {
public:
    explicit TiffEntryList(TStream& stream) : stream_(stream) {}

    TStream& Stream() const { return stream_; }
    // The value is a whole number of items of the type.
    void Add(uint16_t tag, TiffType type, ByteView value);
    void Remove(uint16_t tag);
    // Gives the directory's position.
    uint32_t WriteDirectory(uint32_t nextDirectory = 0);

private:
    TStream& stream_;
    std::vector<TiffEntry> entries_;
};

struct TiffFraction {
    int64_t Numerator;
    uint32_t Denominator = 1;
};

// The nearest fraction of terms that the type holds, 0 / 0 for a value beyond them, and for the unsigned type 0 in
// place of a negative value.
TiffFraction DoubleToRational(double x, TiffType type = TiffType::Rational);

// These keep the low bits of the value.
void TIFFAddByte(TiffEntryList& list, uint16_t tag, int value);
void TIFFAddShort(TiffEntryList& list, uint16_t tag, int value);
void TIFFAddLong(TiffEntryList& list, uint16_t tag, uint32_t value);
void TIFFAddShorts(TiffEntryList& list, uint16_t tag, const std::vector<int>& values);
void TIFFAddLongs(TiffEntryList& list, uint16_t tag, std::span<const uint32_t> values);

// The unsigned type stores a negative value as 0.
void TIFFAddRational(TiffEntryList& list, uint16_t tag, TiffFraction value, TiffType type = TiffType::Rational);
void TIFFAddRationals(TiffEntryList& list, uint16_t tag, std::span<const TiffFraction> values,
                      TiffType type = TiffType::Rational);

// As much as an entry holds, even when that is nothing.
void TIFFAddInlineASCII(TiffEntryList& list, uint16_t tag, std::string_view text);
void TIFFAddInlineBytes(TiffEntryList& list, uint16_t tag, ByteView bytes);

// None of these adds a tag for an empty value.
void TIFFAddASCII(TiffEntryList& list, uint16_t tag, std::string_view text);
void TIFFAddWideText(TiffEntryList& list, uint16_t tag, WideView text);
void TIFFAddIPTC(TiffEntryList& list, const TIptcList& iptc);
void TIFFAddXMP(TiffEntryList& list, std::string_view packet);
// Nor this one for a profile of another colour model than the page has.
void TIFFAddICC(TiffEntryList& list, const TIccProfile* profile, std::string_view model);
void TIFFAddMakerNote(TiffEntryList& list, uint16_t tag, const TTagsHandler& note);

}  // namespace velk
