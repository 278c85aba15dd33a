#pragma once

#include <variant>

#include "core/metadata/exif_fields.h"

// The dictionary between tags and ExifFields, for both directions. It lacks only the tags that a page has with or
// without EXIF data (description, orientation, resolution and its unit): those are the TIFF codec's own.
namespace velk {

// When the writer leaves a tag out.
enum class Omit : uint8_t { Never, IfEmpty, IfMinusOne, IfNegative };

// The ways in which a field is stored.
namespace exif {

// The low 16 bits.
struct Short {
    int ExifFields::*Field;
    Omit When = Omit::Never;
    int IfAbsent = 0;
};

// Left out when empty.
struct Text {
    std::string ExifFields::*Field;
};

// A version or a reference: up to four characters, which stand in the entry exactly as the field has them.
struct InlineText {
    std::string ExifFields::*Field;
    Omit When = Omit::Never;
};

// UTF-16 in a tag of bytes; left out when empty.
struct WideText {
    WideString ExifFields::*Field;
};

struct Rational {
    double ExifFields::*Field;
    Omit When = Omit::Never;
};

// Read as signed whatever type the file gives it, since files have been written with the wrong one.
struct SignedRational {
    double ExifFields::*Field;
};

// A rational whose largest numerator stands for infinity.
struct Distance {
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;
    double ExifFields::*Field;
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

// One text, whose first bytes name the character code of the rest; left out when both are empty.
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
    std::variant<exif::Short, exif::Text, exif::InlineText, exif::WideText, exif::Rational, exif::SignedRational,
                 exif::Distance, exif::Rationals<2>, exif::Rationals<3>, exif::Rationals<6>, exif::Angle,
                 exif::DottedBytes, exif::DecimalByte, exif::CodedText, exif::MakerNote>
        Coding;
};

enum class ExifDirectory : uint8_t { Page, Exif, Gps };

// In the order in which their values are written.
std::span<const ExifTag> ExifTagsOf(ExifDirectory directory);

// Sets every field of that kind of directory, also those whose tags are absent.
void ReadExifTags(const TTIFFDirectory& directory, ExifDirectory kind, ExifFields& fields);

}  // namespace velk
