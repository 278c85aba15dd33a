#include "modules/imaging/metafile/text/encoding.h"

namespace velk::metafile {
namespace {

constexpr double kConversionCost = 100'000;

constexpr uint8_t kDefaultCharSet = 1, kSymbolCharSet = 2, kJapaneseCharSet = 128;
// Where fonts of symbols keep their glyphs.
constexpr char32_t kSymbolPage = 0xF000;

struct CodePage {
    uint8_t CharSet;
    const char* Name;
    bool DoubleByte = false;
};

constexpr CodePage kWestern{0, "CP1252"}, kSimplifiedChinese{134, "GBK", true};
constexpr CodePage kCodePages[] = {
    {77, "MACINTOSH"},    {kJapaneseCharSet, "CP932", true},
    {129, "CP949", true}, {130, "JOHAB", true},
    kSimplifiedChinese,   {136, "BIG5", true},
    {161, "CP1253"},      {162, "CP1254"},
    {163, "CP1258"},      {177, "CP1255"},
    {178, "CP1256"},      {186, "CP1257"},
    {204, "CP1251"},      {222, "CP874"},
    {238, "CP1250"},      {255, "CP437"},
};

// The Symbol font is seldom installed, but Unicode has its characters. From code 0x20 and from code 0xA0.
constexpr std::u32string_view kLowSymbols =
    U" !∀#∃%&∋()∗+,−./0123456789:;<=>?"
    U"≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_"
    U"‾αβχδεφγηιϕκλμνοπθρστυϖωξψζ{|}∼ ";
constexpr std::u32string_view kHighSymbols =
    U"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓°±″≥×∝∂•÷≠≡≈…⏐⎯↵"
    U"ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓"
    U"◊⟨®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪ ⟩∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭ ";
static_assert(kLowSymbols.size() == 96 && kHighSymbols.size() == 96);

// Those of the Wingdings font that office documents use as bullets and ticks.
constexpr std::pair<uint8_t, char32_t> kBullets[] = {
    {0x20, U' '}, {0x4A, U'☺'}, {0x6C, U'●'}, {0x6E, U'■'}, {0x6F, U'□'}, {0x71, U'❑'}, {0x75, U'◆'},
    {0x76, U'❖'}, {0x9F, U'•'}, {0xA1, U'○'}, {0xA7, U'▪'}, {0xA8, U'◻'}, {0xAB, U'★'}, {0xD8, U'➢'},
    {0xDF, U'←'}, {0xE0, U'→'}, {0xE8, U'➔'}, {0xFB, U'✗'}, {0xFC, U'✓'}, {0xFD, U'☒'}, {0xFE, U'☑'},
};

bool IsWingdingsFace(const Font& font) { return SameText(font.FaceName, "wingdings"); }

bool IsAscii(ByteView bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte < 0x80; });
}

bool HasOwnEncoding(const Font& font) {
    return IsSymbolFace(font) || IsWingdingsFace(font) || font.CharSet == kSymbolCharSet;
}

char32_t SymbolOf(uint8_t code, const Font& font) {
    if (IsWingdingsFace(font)) {
        const auto* bullet = std::ranges::find(kBullets, code, &std::pair<uint8_t, char32_t>::first);
        if (bullet != std::end(kBullets)) return bullet->second;
    }
    if (!IsSymbolFace(font)) return kSymbolPage + code;
    const size_t place = code & 0x7F;
    return place < ' ' ? U' ' : (code < 0x80 ? kLowSymbols : kHighSymbols)[place - ' '];
}

const CodePage& CodePageOf(const Font& font) {
    // The default is that of the writer's system, of which only the name of the face can tell.
    if (font.CharSet == kDefaultCharSet && !IsAscii(AsBytes(font.FaceName))) return kSimplifiedChinese;
    const auto* page = std::ranges::find(kCodePages, font.CharSet, &CodePage::CharSet);
    return page == std::end(kCodePages) ? kWestern : *page;
}

bool IsLeadByte(uint8_t byte, const CodePage& page) {
    const bool halfWidthKana = page.CharSet == kJapaneseCharSet && byte >= 0xA0 && byte < 0xE0;
    return page.DoubleByte && byte > 0x80 && !halfWidthKana;
}

// Adds up the advances of the units that make one character. `isLead` tells the units that have a second one.
std::vector<Point> AdvancesByCharacter(std::span<const Point> advances, auto isLead) {
    std::vector<Point> merged;
    for (size_t i = 0; i < advances.size(); ++i) {
        merged.push_back(advances[i]);
        if (isLead(i) && ++i < advances.size()) merged.back() = merged.back() + advances[i];
    }
    return merged;
}

}  // namespace

bool IsSymbolFace(const Font& font) { return SameText(font.FaceName, "symbol") || SameText(font.FaceName, "symbolmt"); }

Text DecodeBytes(ByteView bytes, std::span<const Point> advances, const Font& font, WorkBudget& budget) {
    const WideString widened(bytes.begin(), bytes.end());
    if (HasOwnEncoding(font) || IsAscii(bytes)) return DecodeUtf16(widened, advances, font);

    budget.Spend(kConversionCost);
    const CodePage& page = CodePageOf(font);
    const std::optional<WideString> decoded = CodePageToWide(AsText(bytes), page.Name);
    if (!decoded) return DecodeUtf16(widened, advances, font);
    return {WideToUtf32(*decoded),
            AdvancesByCharacter(advances, [&](size_t i) { return i < bytes.size() && IsLeadByte(bytes[i], page); })};
}

Text DecodeUtf16(WideView units, std::span<const Point> advances, const Font& font) {
    const auto isHighSurrogate = [&](size_t i) { return i < units.size() && (units[i] & 0xFC00) == 0xD800; };
    Text text{WideToUtf32(units), AdvancesByCharacter(advances, isHighSurrogate)};
    if (HasOwnEncoding(font))
        for (char32_t& character : text.Characters)
            if (const char32_t page = character & ~0xFFu; page == 0 || page == kSymbolPage)
                character = SymbolOf(static_cast<uint8_t>(character), font);
    return text;
}

// The indexes belong to a font that is not here. Nearly all text fonts begin with ASCII in its own order, though.
Text DecodeGlyphIndexes(WideView indexes, std::span<const Point> advances) {
    constexpr char16_t kSpaceIndex = 3, kTildeIndex = 97;
    Text text{.Advances = {advances.begin(), advances.end()}};
    for (const char16_t index : indexes)
        text.Characters.push_back(index >= kSpaceIndex && index <= kTildeIndex ? U' ' + index - kSpaceIndex : U' ');
    return text;
}

}  // namespace velk::metafile
