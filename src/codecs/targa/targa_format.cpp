/*
 * Converts the Targa header, the extension block and the footer between bytes and structures.
 * Reading an extension starts from the end of the stream: the footer is recognised by its
 * signature and gives the offset of the block, whose fields are then parsed in order. Encoding
 * produces the block and the footer together. The parse and encode functions mirror each other
 * field by field, so a change to one needs the same change in the other.
 */
#include "codecs/targa/targa_format.h"

#include <chrono>

#include "platform/base/byte_writer.h"
#include "platform/base/numbers.h"

namespace velk::targa {
namespace {

using namespace std::chrono;

constexpr std::string_view kSignature = "TRUEVISION-XFILE.";
// The footer is two 32-bit offsets, the 17 characters of the signature and a closing zero.
constexpr size_t kFooterSize = 26, kExtensionSize = 495;
// The name size counts the closing zero, which leaves 40 characters.
constexpr size_t kNameSize = 41, kCommentsSize = 324, kJobTimeAndProgramSize = 50;
constexpr int kDenominator = 10000;

// Dates are counted in days from here, with the time as a fraction: noon on 1 January 1900 is 2.5.
constexpr sys_days kDayZero = 1899y / December / 30;
constexpr int kLastYear = 2499;
using FractionalDays = duration<double, days::period>;

// All six words are consumed before any check, so the reader stands at the next field even when
// the date is refused. A refused date leaves `date` unchanged.
void ParseDate(ByteReader& in, double& date) {
    const struct {
        unsigned Month, Day;
        int Year, Hour, Minute, Second;
    } stamp = {in.U16LE(), in.U16LE(), in.U16LE(), in.U16LE(), in.U16LE(), in.U16LE()};
    // Comes before the calendar types are built, because they hold month and day in small integers
    // and could turn a large value into a valid one. Zeros are left for ok() to refuse.
    if (stamp.Month > 12 || stamp.Day > 31 || stamp.Year < 1 || stamp.Year > kLastYear) return;
    const year_month_day calendar{year(stamp.Year), month(stamp.Month), day(stamp.Day)};
    if (!calendar.ok() || stamp.Hour > 23 || stamp.Minute > 59 || stamp.Second > 59) return;
    date = FractionalDays(sys_days(calendar) - kDayZero + hours(stamp.Hour) + minutes(stamp.Minute) +
                          seconds(stamp.Second))
               .count();
}

void EncodeDate(ByteWriter& out, double date) {
    // A fraction of a day may fall a hair short of its second; rounding to milliseconds before the
    // split keeps that second from being lost. The clamp keeps the product well within 64 bits.
    const auto moment = kDayZero + milliseconds(Round<int64_t>(std::clamp(date, -1e6, 1e6) * 86'400'000));
    const year_month_day calendar(floor<days>(moment));
    const hh_mm_ss time(moment - floor<days>(moment));
    out.U16LE(unsigned{calendar.month()}).U16LE(unsigned{calendar.day()}).U16LE(int{calendar.year()});
    out.U16LE(time.hours().count()).U16LE(time.minutes().count()).U16LE(time.seconds().count());
}

void ParseRatio(ByteReader& in, double& ratio) {
    const double numerator = in.U16LE(), denominator = in.U16LE();
    // A zero on either side means that no ratio was given, and the field keeps its default.
    if (numerator != 0 && denominator != 0) ratio = numerator / denominator;
}

void EncodeRatio(ByteWriter& out, double ratio) {
    // Steps down by tens until the numerator fits 16 bits: 1.5 is written as 15000 / 10000, but 10
    // as 10000 / 1000.
    int denominator = kDenominator;
    while (denominator > 1 && ratio * denominator > UINT16_MAX) denominator /= 10;
    out.U16LE(Trunc<uint16_t>(ratio * denominator)).U16LE(denominator);
}

// Fills exactly 41 bytes, cutting longer names, so the fields after it keep their places.
void EncodeName(ByteWriter& out, std::string_view name) {
    name = name.substr(0, kNameSize - 1);
    out.Text(name).Zeros(kNameSize - name.size());
}

void ParseExtension(ByteReader in, TargaFields& fields) {
    // Passes over the block's own size; ReadExtension has already made sure that all 495 bytes are
    // there.
    in.Skip(sizeof(uint16_t));
    fields.TgaAuthor = BeforeNul(in.Take(kNameSize));
    in.Skip(kCommentsSize);
    ParseDate(in, fields.TgaDate);
    fields.TgaJobName = BeforeNul(in.Take(kNameSize));
    in.Skip(kJobTimeAndProgramSize);
    const ByteView key = in.Take(4);
    // The first of the four bytes is ignored, and red, green and blue follow it.
    fields.TgaTranspColor = MakeRGB(key[1], key[2], key[3]);
    ParseRatio(in, fields.TgaAspectRatio);
    ParseRatio(in, fields.TgaGamma);
}

}  // namespace

bool Header::IsKnown() const {
    constexpr uint8_t kDepths[] = {1, 4, 8, 16, 24, 32};
    return Kind() >= kColorMapped && Kind() <= kGray && std::ranges::count(kDepths, Depth) != 0;
}

Header ParseHeader(ByteReader in) {
    return {.IdLength = in.U8(),
            .MapType = in.U8(),
            .Type = in.U8(),
            .MapStart = in.U16LE(),
            .MapLength = in.U16LE(),
            .MapBits = in.U8(),
            .X = in.U16LE(),
            .Y = in.U16LE(),
            .Width = in.U16LE(),
            .Height = in.U16LE(),
            .Depth = in.U8(),
            .Flags = in.U8()};
}

// Eighteen bytes, in the order in which ParseHeader reads them.
Bytes EncodeHeader(const Header& header) {
    ByteWriter out;
    out.U8(header.IdLength).U8(header.MapType).U8(header.Type);
    out.U16LE(header.MapStart).U16LE(header.MapLength).U8(header.MapBits);
    out.U16LE(header.X).U16LE(header.Y).U16LE(header.Width).U16LE(header.Height);
    return out.U8(header.Depth).U8(header.Flags).Finish();
}

void ReadExtension(TStream& stream, int64_t start, TargaFields& fields) {
    // Reset first, so a stream without an extension gives defaults instead of values from an
    // earlier picture.
    fields = {};
    const auto restore = KeepPosition(stream);
    stream.Seek(-int64_t{kFooterSize}, SeekOrigin::End);
    const Bytes footer = stream.ReadToEnd();
    // The signature begins at byte 8, after the two offsets, and is compared without its closing
    // zero.
    if (footer.size() < kFooterSize || BeforeNul(ByteReader(footer).At(2 * sizeof(uint32_t)).Rest()) != kSignature)
        return;
    const uint32_t offset = ByteReader(footer).U32LE();
    // The offset counts from the start of the picture, which need not be the start of the stream.
    stream.SetPosition(start + offset);
    const Bytes extension = stream.ReadAtMost(kExtensionSize);
    // An offset of 0 says that there is no extension, and a block cut short is not parsed at all.
    if (offset != 0 && extension.size() == kExtensionSize) ParseExtension(ByteReader(extension), fields);
}

// `offset` is where this block will begin, counted from the start of the picture. The result must
// be the last thing written, since the footer is looked for at the end of the stream.
Bytes EncodeExtension(const TargaFields& fields, uint32_t offset) {
    ByteWriter out;
    EncodeName(out.U16LE(kExtensionSize), fields.TgaAuthor);
    EncodeDate(out.Zeros(kCommentsSize), fields.TgaDate);
    EncodeName(out, fields.TgaJobName);
    const Bgr key = fields.TgaTranspColor;
    out.Zeros(kJobTimeAndProgramSize).U8(0).U8(key.R).U8(key.G).U8(key.B);
    EncodeRatio(out, fields.TgaAspectRatio);
    EncodeRatio(out, fields.TgaGamma);
    // The fields take 482 bytes; the alignment pads them to 495 before the 26 bytes of the footer.
    // The second offset is written as 0, and ReadExtension does not use it.
    return out.AlignTo(kExtensionSize).U32LE(offset).U32LE(0).Text(kSignature).U8(0).Finish();
}

}  // namespace velk::targa
