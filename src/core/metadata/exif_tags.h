#pragma once

#include <limits>
#include <variant>

#include "core/metadata/exif_fields.h"

// The dictionary between tags and ExifFields, for both directions. It lacks only the tags that a page has with or
// without EXIF data (description, orientation, resolution and its unit): those are the TIFF codec's own.
namespace velk {

// The tags that code names; the others stand in the table alone.
enum ExifTagNumber : uint16_t {
    kTagMake = 271,
    kTagModel = 272,
    kTagExposureTime = 33434,
    kTagFNumber = 33437,
    kTagIsoSpeedRatings = 34855,
    kTagExifVersion = 36864,
    kTagFocalLength = 37386,
    kTagPixelXDimension = 40962,
    kTagPixelYDimension = 40963,
    kTagGpsVersion = 0,
    kTagGpsLatitude = 2,
    kTagGpsLongitude = 4,
};

// The ways in which a field is stored. A writer writes only the tags that the record holds (ExifHeldTags), and of
// them no text that is empty.
namespace exif {

// The low 16 bits.
struct Short {
    int ExifFields::*Field;
    int IfAbsent = 0;
};

// One byte of no type that stands for a number, which a reader takes from a tag of any type.
struct CodeByte {
    int ExifFields::*Field;
};

// A side of the picture: a LONG, or in a JPEG file a SHORT where it fits one (ExifSizeType).
struct Dimension {
    int ExifFields::*Field;
};

struct Text {
    std::string ExifFields::*Field;
};

// A version such as 0230: bytes of no type, every one that the field holds, since files have given more or fewer than
// four.
struct Version {
    std::string ExifFields::*Field;
};

// A reference: up to four characters, which stand in the entry exactly as the field has them.
struct InlineText {
    std::string ExifFields::*Field;
};

// UTF-16 in a tag of bytes.
struct WideText {
    WideString ExifFields::*Field;
};

struct Rational {
    double ExifFields::*Field;
};

// Read as signed whatever type the file gives it, since files have been written with the wrong one.
struct SignedRational {
    double ExifFields::*Field;
};

// How a rational that a file stores reads, for a coding.
using StoredValueOf = double (*)(TiffRational stored, bool isSigned);
inline double PlainValueOf(TiffRational stored, bool isSigned) { return stored.Value(isSigned); }

// A rational whose largest numerator stands for infinity.
struct Distance {
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;
    double ExifFields::*Field;

    static double ValueOf(TiffRational stored, bool isSigned) {
        return stored.Numerator == kInfinite ? std::numeric_limits<double>::infinity() : stored.Value(isSigned);
    }
};

template <size_t Count>
struct Rationals {
    std::array<double, Count> ExifFields::*Field;
};

// Three rationals: degrees, minutes and seconds.
struct Angle {
    std::array<double ExifFields::*, 3> Fields;
};

// Bytes in the tag, and dotted decimal text in the field.
struct DottedBytes {
    std::string ExifFields::*Field;
};

// One byte in the tag, and decimal text in the field.
struct DecimalByte {
    std::string ExifFields::*Field;
};

// Bytes of no type: first the eight that name the character code, then the text in that code, which may hold NULs.
// Left out when the text is blank.
struct CodedText {
    static constexpr size_t kCodeSize = 8;
    std::string ExifFields::*Code;
    std::string ExifFields::*Field;
};

struct MakerNote {
    TTagsHandler ExifFields::*Field;
};

}  // namespace exif

struct ExifTag {
    uint16_t Id;
    std::variant<exif::Short, exif::CodeByte, exif::Dimension, exif::Text, exif::Version, exif::InlineText,
                 exif::WideText, exif::Rational, exif::SignedRational, exif::Distance, exif::Rationals<2>,
                 exif::Rationals<3>, exif::Rationals<6>, exif::Angle, exif::DottedBytes, exif::DecimalByte,
                 exif::CodedText, exif::MakerNote>
        Coding;
};

enum class ExifDirectory : uint8_t { Page, Exif, Gps };

// In the order in which their values are written.
std::span<const ExifTag> ExifTagsOf(ExifDirectory directory);
// Its place in the table, counting the page's tags, then the EXIF directory's and then the GPS directory's, where no
// number stands twice; none for a tag that the table lacks.
std::optional<size_t> ExifTagRow(uint16_t tag);

// Sets every field of that kind of directory, also those whose tags are absent, and which of them the record holds.
void ReadExifTags(const TTIFFDirectory& directory, ExifDirectory kind, ExifFields& fields);

}  // namespace velk
