// The row converters for indexes and gray, which have one sample a pixel.

#include "picture/color/row_converters.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

// Samples of up to 8 bits, as many as fit whole into each byte, the first in the highest bits.
struct PackedSamples {
    unsigned Bits;

    unsigned Max() const { return (1u << Bits) - 1; }
    size_t BytesFor(size_t count) const { return DivideRoundingUp(count, PerByte()); }
    unsigned Get(const uint8_t* row, size_t i) const { return row[i / PerByte()] >> ShiftOf(i) & Max(); }
    void Put(uint8_t* row, size_t x, unsigned value) const {
        uint8_t& byte = row[x / PerByte()];
        byte = static_cast<uint8_t>((byte & ~(Max() << ShiftOf(x))) | value << ShiftOf(x));
    }

    unsigned PerByte() const { return 8 / Bits; }
    unsigned ShiftOf(size_t x) const { return 8 - Bits * (x % PerByte() + 1); }
};

// Samples of one or two bytes, each the first of a group.
template <class Sample>
struct WholeSamples {
    ByteOrder Order = ByteOrder::Little;
    size_t Group = 1;

    static constexpr unsigned Max() { return std::numeric_limits<Sample>::max(); }
    size_t BytesFor(size_t count) const { return count * Group * sizeof(Sample); }
    unsigned Get(const uint8_t* row, size_t i) const { return Load<Sample>(row + BytesFor(i), Order); }
    void Put(uint8_t* row, size_t x, unsigned value) const { Store<Sample>(row + BytesFor(x), value, Order); }
};

void Rescale(TConversionRow row, auto from, auto to) {
    const uint8_t* source = row.CheckedSource(0, from.BytesFor(row.SourceCount()));
    uint8_t* target = row.CheckedTarget(to.BytesFor(row.Count));
    for (size_t x = 0, i = 0; x < row.Count; ++x)
        if (row.Includes(x)) to.Put(target, x, MulDiv16(from.Get(source, i++), to.Max(), from.Max()));
}

void CopyRow(const TConversionRow& row, unsigned bits) {
    const size_t bytes = DivideRoundingUp(row.Count * bits, 8);
    CopyBytes({row.CheckedSource(0, bytes), bytes}, {row.CheckedTarget(bytes), bytes});
}

WholeSamples<uint16_t> SourceWords(const TColorSettings& settings, size_t group = 1) {
    return {.Order = settings.SourceOptions.SwapBytes ? ByteOrder::Big : ByteOrder::Little, .Group = group};
}

// Calls `use` with the samples of a layout of up to 8 bits.
void WithNarrowSamples(const TColorLayout& layout, auto use) {
    if (layout.BitsPerSample == 8) use(WholeSamples<uint8_t>{});
    if (layout.BitsPerSample < 8) use(PackedSamples{static_cast<unsigned>(layout.BitsPerSample)});
}

}  // namespace

void ConvertGray(const TColorSettings& settings, const TConversionRow& row) {
    const auto convertFrom = [&](auto from) {
        if (settings.Target.BitsPerSample == 8) Rescale(row, from, WholeSamples<uint8_t>{});
        if (settings.Target.BitsPerSample == 16) Rescale(row, from, WholeSamples<uint16_t>{});
    };
    const size_t group = settings.Source.HasAlpha() ? 2 : 1;
    if (settings.Source.BitsPerSample == 8) convertFrom(WholeSamples<uint8_t>{.Group = group});
    if (settings.Source.BitsPerSample == 16) convertFrom(SourceWords(settings, group));
}

void ConvertIndexed(const TColorSettings& settings, const TConversionRow& row) {
    if (settings.Source.BitsPerSample == settings.Target.BitsPerSample && row.Mask == kAllPixels)
        return CopyRow(row, settings.Source.BitsPerSample);
    WithNarrowSamples(settings.Source,
                      [&](auto from) { WithNarrowSamples(settings.Target, [&](auto to) { Rescale(row, from, to); }); });
}

void ConvertIndexed16To16(const TColorSettings& settings, const TConversionRow& row) {
    if (!settings.SourceOptions.SwapBytes && row.Mask == kAllPixels) return CopyRow(row, 16);
    Rescale(row, SourceWords(settings), WholeSamples<uint16_t>{});
}

void ConvertIndexed16ToN(const TColorSettings& settings, const TConversionRow& row) {
    WithNarrowSamples(settings.Target, [&](auto to) { Rescale(row, SourceWords(settings), to); });
}

void ConvertIndexedNTo16(const TColorSettings& settings, const TConversionRow& row) {
    // Here the target is the side with words, and takes the byte order that the source asks for.
    WithNarrowSamples(settings.Source, [&](auto from) { Rescale(row, from, SourceWords(settings)); });
}

}  // namespace velk
