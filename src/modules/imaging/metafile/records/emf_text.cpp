/*
 * Turns the EMF text records into text lines and draws them, and reads the font description of
 * that format. The small record keeps its characters right after its fields, while the others name
 * the string and advances by offsets from the start of the record. The device context supplies the
 * selected font and the budget for decoding.
 */
#include "modules/imaging/metafile/records/emf_fields.h"

namespace velk::metafile {
namespace {

// The graphics mode and two scales, which the mapping already tells.
constexpr size_t kModeAndScalesSize = 12;

// The count is widened before it is doubled: in 32 bits, 0x80000001 units would come out as 2
// bytes.
WideString ReadUnits(ByteReader in, uint32_t count) {
    in = ByteReader(in.Take(uint64_t{count} * sizeof(char16_t)));
    WideString units(count, u'\0');
    for (char16_t& unit : units) unit = in.U16LE();
    return units;
}

Text DecodeUnits(const DeviceContext& dc, WideView units, std::span<const Point> advances, TextOptions options) {
    return options.HasGlyphIndexes() ? DecodeGlyphIndexes(units, advances)
                                     : DecodeUtf16(units, advances, dc.State.SelectedFont);
}

TextLine ReadTextLine(DeviceContext& dc, EmfFields& in, bool wide) {
    TextLine line{.Place = in.NextPoint()};
    const uint32_t count = in.U32LE(), textOffset = in.U32LE();
    line.Options = {in.U32LE()};
    if (!line.Options.OmitsBox()) line.Bounds = in.NextBox();
    // Read even when the text is empty, because the next line of a several-line record starts
    // right after this field.
    const uint32_t advancesOffset = in.U32LE();
    if (count == 0) return line;

    const Points advances =
        advancesOffset == 0 ? Points() : ReadAdvances<int32_t>(in.FromStart(advancesOffset), count, line.Options);
    // The count is in units for wide text and in bytes for narrow: 5 takes 10 bytes or 5.
    line.Content =
        wide ? DecodeUnits(dc, ReadUnits(in.FromStart(textOffset), count), advances, line.Options)
             : DecodeBytes(in.FromStart(textOffset).Take(count), advances, dc.State.SelectedFont, dc.Budget());
    return line;
}

TextLine ReadSmallTextLine(const DeviceContext& dc, EmfFields in) {
    TextLine line{.Place = in.NextPoint()};
    const uint32_t count = in.U32LE();
    line.Options = {in.U32LE()};
    in.Skip(kModeAndScalesSize);
    if (!line.Options.OmitsBox()) line.Bounds = in.NextBox();
    if (line.Options.HasNarrowCharacters()) {
        // Each byte is the low half of a UTF-16 unit, so 0x41 becomes 0x0041.
        const ByteView lowBytes = in.Take(count);
        line.Content = DecodeUnits(dc, WideString(lowBytes.begin(), lowBytes.end()), {}, line.Options);
    } else {
        line.Content = DecodeUnits(dc, ReadUnits(in, count), {}, line.Options);
    }
    return line;
}

}  // namespace

void PlayEmfText(DeviceContext& dc, FontLibrary& fonts, EmfType type, EmfFields in) {
    using enum EmfType;
    if (type == SmallTextOut) return DrawText(dc, fonts, ReadSmallTextLine(dc, in));
    const bool several = type == PolyTextOutA || type == PolyTextOutW;
    if (!several && type != ExtTextOutA && type != ExtTextOutW) return;
    in.SkipBounds().Skip(kModeAndScalesSize);
    // Each line is drawn before the next is read, so one that fails leaves the earlier ones in the
    // picture.
    for (uint32_t left = several ? in.U32LE() : 1; left > 0; --left)
        DrawText(dc, fonts, ReadTextLine(dc, in, type == ExtTextOutW || type == PolyTextOutW));
}

Font ReadEmfFont(EmfFields in) {
    Font font = ReadFontFields<int32_t>(in);
    // The record may end before all 32 units of the name. Without a NUL, all that was read is the
    // name.
    const WideString name = ReadUnits(in, std::min(kFaceNameLength, in.Left() / sizeof(char16_t)));
    font.FaceName = WideToUtf8(name.substr(0, name.find(u'\0')));
    return font;
}

}  // namespace velk::metafile
