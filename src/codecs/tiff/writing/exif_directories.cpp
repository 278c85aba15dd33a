/*
 * Adds a picture's descriptive tags to a page and writes its EXIF and GPS directories. The tables
 * behind ExifTagsOf tell which tags belong to a directory and how each is coded; those that
 * ExifHeld holds are passed through std::visit to TagWriter, which picks the TIFF type and the
 * bytes. Fractions go out as the file stored them while they still give the field's value. A
 * sub-directory is written to the stream at once and the page keeps its position, so the page's
 * own directory has to be written after these calls.
 */
#include "codecs/tiff/writing/exif_directories.h"

#include "core/metadata/exif_tags.h"
#include "core/util/strings.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

using namespace exif;

// The length is given because the NUL would otherwise end the string, leaving the space alone in
// the set.
constexpr std::string_view kBlank(" \0", 2);

// The item as the file stored it, while that still reads as the field's value: the file's own fraction, and 0 / 0
// where that stands for an unknown value.
std::optional<TiffFraction> Kept(std::span<const TiffRational> stored, size_t item, double value, bool isSigned,
                                 StoredValueOf valueOf) {
    // The comparison is exact, so an edited field gives nullopt and is converted anew. A stored 10
    // / 20 whose field still reads 0.5 stays 10 / 20 and is not reduced to 1 / 2.
    if (item >= stored.size() || valueOf(stored[item], isSigned) != value) return std::nullopt;
    const TiffRational kept = stored[item];
    // The stored terms are unsigned, so a signed numerator goes through int32_t first: 0xFFFFFFFF
    // becomes -1 and not 4294967295.
    return TiffFraction{isSigned ? int64_t{static_cast<int32_t>(kept.Numerator)} : int64_t{kept.Numerator},
                        kept.Denominator};
}

// Writes one field as its tag.
struct TagWriter {
    // A coding names its field by a member pointer, so one overload serves each field that is
    // stored the same way. std::visit needs an overload for each alternative, so a new coding has
    // to get one here before this compiles.
    const ExifFields& From;
    uint16_t Tag;
    TiffEntryList& To;
    ExifSizeType Sizes;

    void operator()(const Short& coding) const { TIFFAddShort(To, Tag, From.*coding.Field); }
    void operator()(const Text& coding) const { TIFFAddASCII(To, Tag, From.*coding.Field); }
    void operator()(const WideText& coding) const { TIFFAddWideText(To, Tag, From.*coding.Field); }
    // The field is text: "2" is stored as the byte 2.
    void operator()(const DecimalByte& coding) const { TIFFAddByte(To, Tag, StrToIntOr(From.*coding.Field, 0)); }
    void operator()(const MakerNote& coding) const { TIFFAddMakerNote(To, Tag, From.*coding.Field); }

    void operator()(const CodeByte& coding) const {
        To.Add(Tag, TiffType::Undefined, Bytes{static_cast<uint8_t>(From.*coding.Field)});
    }
    void operator()(const Dimension& coding) const {
        const int side = From.*coding.Field;
        // A side of 65535 still fits a Short, while 65536 becomes a Long under either setting.
        if (Sizes == ExifSizeType::ShortWhereItFits && side >= 0 && side <= UINT16_MAX)
            return TIFFAddShort(To, Tag, side);
        TIFFAddLong(To, Tag, static_cast<uint32_t>(side));
    }
    void operator()(const Version& coding) const {
        // Written without a closing NUL, as the type is Undefined and the count alone gives the
        // length.
        if (!(From.*coding.Field).empty()) To.Add(Tag, TiffType::Undefined, AsBytes(From.*coding.Field));
    }
    void operator()(const InlineText& coding) const {
        if (!(From.*coding.Field).empty()) TIFFAddInlineASCII(To, Tag, From.*coding.Field);
    }
    void operator()(const DottedBytes& coding) const {
        if (!(From.*coding.Field).empty()) TIFFAddInlineBytes(To, Tag, DottedStringToBytes(From.*coding.Field));
    }
    void operator()(const CodedText& coding) const {
        const std::string& text = From.*coding.Field;
        // A text of nothing but spaces and NULs counts as empty and gets no tag.
        if (text.find_first_not_of(kBlank) == std::string::npos) return;
        std::string value = From.*coding.Code;
        // The character code takes a fixed size ahead of the text. A shorter one is filled with
        // NULs, so the text begins at the same offset for any code.
        value.resize(CodedText::kCodeSize);
        To.Add(Tag, TiffType::Undefined, AsBytes(value + text));
    }

    void operator()(const Rational& coding) const { AddRationals(std::array{From.*coding.Field}, TiffType::Rational); }
    void operator()(const SignedRational& coding) const {
        AddRationals(std::array{From.*coding.Field}, TiffType::SignedRational);
    }
    template <size_t Count>
    void operator()(const Rationals<Count>& coding) const {
        AddRationals(From.*coding.Field, TiffType::Rational);
    }
    void operator()(const Angle& coding) const {
        // Three separate fields become the three items of a single tag, in this order.
        const auto [degrees, minutes, seconds] = coding.Fields;
        AddRationals(std::array{From.*degrees, From.*minutes, From.*seconds}, TiffType::Rational);
    }
    void operator()(const Distance& coding) const {
        const double metres = From.*coding.Field;
        // The stored fraction is judged by Distance's own conversion, not by the plain quotient,
        // because a distance has a special value for infinity.
        if (const std::optional<TiffFraction> kept = Kept(Stored(), 0, metres, false, &Distance::ValueOf))
            return TIFFAddRational(To, Tag, *kept);
        // Infinity is written as kInfinite over 1. DoubleToRational would give 0 / 0 for it, which
        // means an unknown value.
        TIFFAddRational(To, Tag, std::isinf(metres) ? TiffFraction{Distance::kInfinite} : DoubleToRational(metres));
    }

    std::vector<TiffRational> Stored() const { return From.ExifHeld.RationalsOf(Tag); }

    // As many items as the file held, where it held any.
    void AddRationals(std::span<const double> values, TiffType type) const {
        const std::vector<TiffRational> stored = Stored();
        const bool isSigned = type == TiffType::SignedRational;
        std::vector<TiffFraction> items;
        // With four values and two items stored, two are written; with nothing stored, all four
        // are.
        for (size_t i = 0; i < values.size() && (stored.empty() || i < stored.size()); ++i) {
            // Each item is judged by itself, so a change to one leaves the stored fractions of the
            // others alone.
            const std::optional<TiffFraction> kept = Kept(stored, i, values[i], isSigned, &PlainValueOf);
            items.push_back(kept ? *kept : DoubleToRational(values[i], type));
        }
        TIFFAddRationals(To, Tag, items, type);
    }
};

bool HoldsAny(const ExifFields& fields, ExifDirectory kind) {
    return std::ranges::any_of(ExifTagsOf(kind), [&](const ExifTag& tag) { return fields.ExifHeld.Holds(tag.Id); });
}

void AddExifTags(TiffEntryList& list, ExifDirectory kind, const ExifFields& fields, ExifSizeType sizes) {
    // A tag that is not held is left out even if its field has a value.
    for (const ExifTag& tag : ExifTagsOf(kind))
        if (fields.ExifHeld.Holds(tag.Id)) std::visit(TagWriter{fields, tag.Id, list, sizes}, tag.Coding);
}

void AddSubDirectory(TiffEntryList& page, uint16_t tag, ExifDirectory kind, const ExifFields& fields,
                     ExifSizeType sizes) {
    // This list shares the page's stream, so its larger values and the directory itself land among
    // those of the page. That does no harm, since entries refer to values by absolute position.
    TiffEntryList directory(page.Stream());
    AddExifTags(directory, kind, fields, sizes);
    // The directory is written with 0 as its next one: it is reached through this tag and is not
    // part of the chain of pages.
    TIFFAddLong(page, tag, directory.WriteDirectory());
}

}  // namespace

void TIFFWriteEXIF(TiffEntryList& page, const TImageParams& params, ExifSizeType sizes) {
    TIFFAddASCII(page, kTagImageDescription, params.ExifImageDescription);
    // The resolution is stored as a whole number over 1, so 300.7 becomes 300 / 1. Zero counts as
    // unknown and leaves the tag out.
    if (params.ExifXResolution != 0) TIFFAddRational(page, kTagXResolution, {Trunc(params.ExifXResolution)});
    if (params.ExifYResolution != 0) TIFFAddRational(page, kTagYResolution, {Trunc(params.ExifYResolution)});
    TIFFAddShort(page, kTagOrientation, params.TiffOrientation);
    TIFFAddShort(page, kTagResolutionUnit, kResolutionPerInch);
    AddExifTags(page, ExifDirectory::Page, params, sizes);
    // The EXIF directory is written even when no tag goes into it. The GPS one depends on the
    // check below, which TIFFWriteGPS does not make itself.
    AddSubDirectory(page, kTagExifDirectory, ExifDirectory::Exif, params, sizes);
    if (HoldsAny(params, ExifDirectory::Gps)) TIFFWriteGPS(page, params);
}

void TIFFWriteGPS(TiffEntryList& page, const TImageParams& params) {
    // It holds no size, so the type of one does not matter.
    AddSubDirectory(page, kTagGpsDirectory, ExifDirectory::Gps, params, ExifSizeType::Long);
}

}  // namespace velk
