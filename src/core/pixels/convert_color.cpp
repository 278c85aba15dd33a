/*
 * Converts rows of pixels to or from Bgr, one pixel at a time. DefaultConvertColor picks the
 * direction, the function for that direction picks a pixel conversion by the row's kind, and
 * Rows::Convert runs it over the bytes of both rows. No state is kept between calls.
 */
#include "core/pixels/convert_color.h"

#include "core/pixels/color_spaces.h"

namespace velk {
namespace {

template <size_t Count>
using Samples = std::array<uint8_t, Count>;

struct Rows {
    ByteView Source;
    ByteSpan Target;
    size_t Count;

    template <class From>
    void Convert(auto convert) const {
        const auto from = ViewAs<From>(Source);
        // The conversion's return type sets the layout of the target: one that returns Cmyk writes
        // four bytes a pixel, one that returns uint8_t a single byte.
        const auto to = ViewAs<std::invoke_result_t<decltype(convert), From>>(Target);
        // The smallest of the three limits wins, so a short row ends the conversion early instead
        // of being overrun.
        const size_t count = std::min({Count, from.size(), to.size()});
        for (size_t x = 0; x < count; ++x) to[x] = convert(from[x]);
    }
};

void ConvertToBgr(Rows rows, RowKind kind) {
    switch (kind) {
        case RowKind::Rgb: return rows.Convert<Samples<3>>([](Samples<3> s) { return MakeRGB(s[0], s[1], s[2]); });
        case RowKind::Bgr: return rows.Convert<Bgr>([](Bgr color) { return color; });
        case RowKind::InvertedCmyk: return rows.Convert<Cmyk>([](Cmyk ink) { return CMYKToRGB(ink); });
        case RowKind::CieLab: return rows.Convert<Lab>(CIELabToRGBPixel);
        // Keeps the high byte of each little-endian word and drops the low one: 0x1234 is stored
        // as 34 12 and gives 0x12.
        case RowKind::Rgb48: return rows.Convert<Samples<6>>([](Samples<6> s) { return MakeRGB(s[1], s[3], s[5]); });
        case RowKind::Rgb48Swapped:
            return rows.Convert<Samples<6>>([](Samples<6> s) { return MakeRGB(s[0], s[2], s[4]); });
        case RowKind::YCbCr:
            return rows.Convert<Samples<3>>([](Samples<3> s) { return YCbCrToRGBPixel(s[0], s[1], s[2]); });
        case RowKind::Gray: return;
    }
}

void ConvertFromBgr(Rows rows, RowKind kind) {
    if (kind == RowKind::InvertedCmyk) rows.Convert<Bgr>(RGBToCMYK);
    if (kind == RowKind::CieLab) rows.Convert<Bgr>(RGBToCIELabPixel);
    if (kind == RowKind::Gray) rows.Convert<Bgr>([](Bgr color) { return RGBToGray(color); });
}

}  // namespace

void DefaultConvertColor(ByteView source, RowKind sourceKind, ByteSpan target, RowKind targetKind, size_t count,
                         const TImageParams* /*params*/) {
    // Tested first, so Bgr to Bgr ends up as a plain copy in ConvertToBgr.
    if (targetKind == RowKind::Bgr) {
        ConvertToBgr({source, target, count}, sourceKind);
    } else if (sourceKind == RowKind::Bgr) {
        ConvertFromBgr({source, target, count}, targetKind);
    }
}

}  // namespace velk
