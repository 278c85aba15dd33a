#include "codecs/tiff/writing/exif_directories.h"

#include "core/metadata/exif_tags.h"
#include "core/util/strings.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

using namespace exif;

bool IsOmitted(double value, Omit when) {
    return (when == Omit::IfMinusOne && value == -1) || (when == Omit::IfNegative && value < 0);
}

// Writes one field as its tag.
struct TagWriter {
    const ExifFields& From;
    uint16_t Tag;
    TiffEntryList& To;

    void operator()(const Text& coding) const { TIFFAddASCII(To, Tag, From.*coding.Field); }
    void operator()(const WideText& coding) const { TIFFAddWideText(To, Tag, From.*coding.Field); }
    void operator()(const CodedText& coding) const { TIFFAddASCII(To, Tag, From.*coding.Code + From.*coding.Field); }
    void operator()(const DecimalByte& coding) const { TIFFAddByte(To, Tag, StrToIntOr(From.*coding.Field, 0)); }
    void operator()(const MakerNote& coding) const { TIFFAddMakerNote(To, Tag, From.*coding.Field); }

    void operator()(const Short& coding) const {
        if (!IsOmitted(From.*coding.Field, coding.When)) TIFFAddShort(To, Tag, From.*coding.Field);
    }
    void operator()(const InlineText& coding) const {
        const std::string& text = From.*coding.Field;
        if (!text.empty() || coding.When != Omit::IfEmpty) TIFFAddInlineASCII(To, Tag, text);
    }
    void operator()(const Rational& coding) const {
        if (!IsOmitted(From.*coding.Field, coding.When)) TIFFAddRational(To, Tag, DoubleToRational(From.*coding.Field));
    }
    void operator()(const SignedRational& coding) const {
        TIFFAddRational(To, Tag, DoubleToRational(From.*coding.Field), TiffType::SignedRational);
    }
    void operator()(const Distance& coding) const {
        const double metres = From.*coding.Field;
        TIFFAddRational(To, Tag, std::isinf(metres) ? TiffFraction{Distance::kInfinite} : DoubleToRational(metres));
    }
    template <size_t Count>
    void operator()(const Rationals<Count>& coding) const {
        TIFFAddRationals(To, Tag, From.*coding.Field);
    }
    void operator()(const Angle& coding) const {
        const auto [degrees, minutes, seconds] = coding.Fields;
        TIFFAddRationals(To, Tag, std::array{From.*degrees, From.*minutes, From.*seconds});
    }
    void operator()(const DottedBytes& coding) const {
        TIFFAddInlineBytes(To, Tag, DottedStringToBytes(From.*coding.Field));
    }
};

void AddExifTags(TiffEntryList& list, ExifDirectory kind, const ExifFields& fields) {
    for (const ExifTag& tag : ExifTagsOf(kind)) std::visit(TagWriter{fields, tag.Id, list}, tag.Coding);
}

void AddSubDirectory(TiffEntryList& page, uint16_t tag, ExifDirectory kind, const ExifFields& fields) {
    TiffEntryList directory(page.Stream());
    AddExifTags(directory, kind, fields);
    TIFFAddLong(page, tag, directory.WriteDirectory());
}

}  // namespace

void TIFFWriteEXIF(TiffEntryList& page, const TImageParams& params) {
    TIFFAddASCII(page, kTagImageDescription, params.ExifImageDescription);
    if (params.ExifXResolution != 0) TIFFAddRational(page, kTagXResolution, {Trunc(params.ExifXResolution)});
    if (params.ExifYResolution != 0) TIFFAddRational(page, kTagYResolution, {Trunc(params.ExifYResolution)});
    TIFFAddShort(page, kTagOrientation, params.TiffOrientation);
    TIFFAddShort(page, kTagResolutionUnit, kResolutionPerInch);
    AddExifTags(page, ExifDirectory::Page, params);
    AddSubDirectory(page, kTagExifDirectory, ExifDirectory::Exif, params);
    if (!params.GpsVersionID.empty()) TIFFWriteGPS(page, params);
}

void TIFFWriteGPS(TiffEntryList& page, const TImageParams& params) {
    AddSubDirectory(page, kTagGpsDirectory, ExifDirectory::Gps, params);
}

}  // namespace velk
