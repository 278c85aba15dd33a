#pragma once

#include "modules/imaging/metafile/drawing/shapes.h"
#include "modules/imaging/metafile/drawing/text_line.h"
#include "platform/base/byte_reader.h"

// The fields that both formats have in common. `Coordinate` is the integer in which a record holds its lengths.
namespace velk::metafile {

template <class Coordinate>
double ReadLength(ByteReader& in) {
    return in.Read<Coordinate>(ByteOrder::Little);
}

template <class Coordinate>
Point ReadPoint(ByteReader& in) {
    return {ReadLength<Coordinate>(in), ReadLength<Coordinate>(in)};
}

template <class Coordinate>
Box ReadBox(ByteReader& in) {
    return {ReadPoint<Coordinate>(in), ReadPoint<Coordinate>(in)};
}

template <class Coordinate>
Points ReadPoints(ByteReader& in, uint32_t count) {
    ByteReader stored(in.Take(uint64_t{count} * 2 * sizeof(Coordinate)));
    Points points(count);
    for (Point& point : points) point = ReadPoint<Coordinate>(stored);
    return points;
}

// The number of points in each list, and then the points of all.
template <class Count, class Coordinate>
std::vector<Points> ReadPointLists(ByteReader& in, uint32_t listCount) {
    ByteReader counts(in.Take(uint64_t{listCount} * sizeof(Count)));
    std::vector<Points> lists(listCount);
    for (Points& points : lists) points = ReadPoints<Coordinate>(in, counts.Read<Count>(ByteOrder::Little));
    return lists;
}

// None unless the record holds them all.
template <class Coordinate>
Points ReadAdvances(ByteReader in, uint32_t count, TextOptions options) {
    const bool pairs = options.HasVerticalAdvances();
    if (in.Left() / (pairs ? 2 : 1) / sizeof(Coordinate) < count) return {};
    if (pairs) return ReadPoints<Coordinate>(in, count);
    Points advances(count);
    for (Point& advance : advances) advance.X = ReadLength<Coordinate>(in);
    return advances;
}

// Up to the name of the face, which the formats store differently.
template <class Coordinate>
Font ReadFontFields(ByteReader& in) {
    constexpr int kSemiBold = 600;
    Font font{.Height = ReadLength<Coordinate>(in),
              .Width = ReadLength<Coordinate>(in),
              .Escapement = ReadLength<Coordinate>(in)};
    in.Skip(sizeof(Coordinate));  // The orientation of single letters, which follows the escapement in practice.
    font.Bold = ReadLength<Coordinate>(in) >= kSemiBold;
    font.Italic = in.U8() != 0;
    font.Underline = in.U8() != 0;
    font.StrikeOut = in.U8() != 0;
    font.CharSet = in.U8();
    in.Skip(3);  // Precisions and quality.
    font.PitchAndFamily = in.U8();
    return font;
}

inline constexpr size_t kFaceNameLength = 32;

inline Palette ReadPalette(ByteReader& in) {
    in.Skip(sizeof(uint16_t));  // The version.
    ByteReader entries(in.Take(in.U16LE() * sizeof(TColor)));
    std::vector<Bgr> colors;
    while (entries.Left() > 0) colors.push_back(PlatformColorToRGB(entries.U32LE()));
    return std::make_shared<std::vector<Bgr>>(std::move(colors));
}

// A record that makes no sense is passed over, and the picture goes on with the next.
void PlayOrSkip(WorkBudget& budget, size_t recordSize, auto play) {
    constexpr double kRecordCost = 200, kByteCost = 4, kFailureCost = 10'000;
    budget.Spend(kRecordCost + kByteCost * recordSize);
    try {
        play();
    } catch (const Exception&) {
        budget.Spend(kFailureCost);
    }
}

}  // namespace velk::metafile
