/*
 * Finds installed fonts for a requested one through Fontconfig and turns their characters into
 * outlines in em units through FreeType. FontLibrary::Find keeps one Typeface for each combination
 * of name, pitch and style; a Typeface holds a ranked list of candidates, opens the first that has
 * a given character and caches the glyph. Opened faces are shared between typefaces through
 * FontFiles, which owns them. New typefaces and new glyphs are charged to the WorkBudget, while
 * cached ones cost nothing.
 */
#include "modules/imaging/metafile/text/typeface.h"

#include FT_OUTLINE_H

#include "modules/imaging/metafile/text/encoding.h"
#include "platform/base/errors.h"

namespace velk::metafile {
namespace {

constexpr double kTypefaceCost = 5e6, kGlyphCost = 30'000;
constexpr double kBlankAdvance = 0.5;
// Em sideways for each em of height: the top of a letter 0.7 em high moves by 0.14 em.
constexpr double kSlantOfFalseItalic = 0.2;

constexpr bool IsControl(char32_t character) { return character < 0x20 || (character >= 0x7F && character < 0xA0); }
// Includes the codes from 0xF000 that DecodeUtf16 gives to symbol fonts, such as 0xF041 for code
// 0x41.
constexpr bool IsPrivate(char32_t character) { return character >= 0xE000 && character <= 0xF8FF; }

// A configuration of our own leaves the host's alone, and loads without complaining on standard error.
FcConfig* Configuration() {
    // Built at the first call and shared from then on. If loading throws, the static stays unset
    // and the next call tries again.
    static const auto configuration = [] {
        std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> loaded(FcConfigCreate(), FcConfigDestroy);
        if (!loaded) throw std::bad_alloc();
        FcConfigParseAndLoad(loaded.get(), nullptr, FcFalse);
        FcConfigBuildFonts(loaded.get());
        return loaded;
    }();
    return configuration.get();
}

// For a face that is missing: one whose usual substitutes have the widths that the writer expected, and its kind.
std::array<const char*, 2> StandInsFor(const Font& font) {
    constexpr uint8_t kPitchMask = 0x03, kFixedPitch = 0x01, kFamilyMask = 0xF0, kRoman = 0x10;
    const auto mentions = [&](const char* word) { return font.FaceName.find(word) != std::string::npos; };
    // Pitch goes first, so 0x11, fixed and roman at once, gets Courier New.
    if ((font.PitchAndFamily & kPitchMask) == kFixedPitch || mentions("Courier")) return {"Courier New", "monospace"};
    if ((font.PitchAndFamily & kFamilyMask) == kRoman || mentions("Times") || IsSymbolFace(font))
        return {"Times New Roman", "serif"};
    return {"Arial", "sans-serif"};
}

FcFontSet* SortFonts(const Font& font) {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern) throw std::bad_alloc();
    const auto addFamily = [&](const char* name) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    };
    // Text in the Symbol font has become Unicode, which that font itself may not know.
    if (!font.FaceName.empty() && !IsSymbolFace(font)) addFamily(font.FaceName.c_str());
    for (const char* name : StandInsFor(font)) addFamily(name);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Sorting needs both steps: the configuration's own rules and aliases first, then defaults for
    // what is still unset.
    FcConfigSubstitute(Configuration(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    // FcTrue drops fonts that add no characters to those before them, which keeps the walk in
    // FaceWith short.
    return FcFontSort(Configuration(), pattern.get(), FcTrue, nullptr, &result);
}

// Receives an outline from FreeType, which is C and must not see an exception.
struct OutlineReader {
    Transform ToEm;
    Glyph Result;
    // Where the last segment ended. FreeType passes only the points that follow, yet lines and
    // conics need their start to become cubics.
    Point Position;

    Point Convert(const FT_Vector* v) const { return ToEm({static_cast<double>(v->x), static_cast<double>(v->y)}); }
    void Add(Point control1, Point control2, Point end) {
        Result.Contours.back().Curves.push_back({control1, control2, Position = end});
    }

    // A step that Attempt reports as failed becomes FreeType's out-of-memory code. That ends the
    // decomposition, and LoadGlyph turns it back into std::bad_alloc.
    static int Step(void* reader, auto step) {
        const bool done = Attempt([&] {
            step(*static_cast<OutlineReader*>(reader));
            return true;
        });
        return done ? 0 : FT_Err_Out_Of_Memory;
    }
    static int Move(const FT_Vector* to, void* reader) {
        return Step(reader, [&](OutlineReader& r) { r.Result.Contours.push_back({r.Position = r.Convert(to)}); });
    }
    static int Line(const FT_Vector* to, void* reader) {
        return Step(reader, [&](OutlineReader& r) {
            // A cubic with its control points at one and two thirds draws the line: from 0 to 0.9
            // they lie at 0.3 and 0.6.
            const Point third = (r.Convert(to) - r.Position) * (1.0 / 3);
            r.Add(r.Position + third, r.Position + third * 2, r.Convert(to));
        });
    }
    static int Conic(const FT_Vector* control, const FT_Vector* to, void* reader) {
        return Step(reader, [&](OutlineReader& r) {
            // The exact cubic for a quadratic takes two thirds of the control point and one third
            // of the nearer end: 0, 0.6, 0.9 gives controls at 0.4 and 0.7.
            const Point pull = r.Convert(control) * (2.0 / 3), end = r.Convert(to);
            r.Add(r.Position * (1.0 / 3) + pull, end * (1.0 / 3) + pull, end);
        });
    }
    static int Cubic(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* reader) {
        return Step(reader, [&](OutlineReader& r) { r.Add(r.Convert(control1), r.Convert(control2), r.Convert(to)); });
    }
};

Glyph LoadGlyph(FT_Face face, char32_t character, bool italic) {
    // A character that the face lacks still loads, as glyph 0, the box for missing letters;
    // GlyphOf relies on that. Unscaled loading keeps coordinates in font units.
    if (face == nullptr || FT_Load_Char(face, character, FT_LOAD_NO_SCALE) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {.Advance = kBlankAdvance};
    const double unit = 1.0 / face->units_per_EM;
    const double slant = italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0 ? kSlantOfFalseItalic : 0;
    // Font units count upwards and the result downwards, hence the minus.
    OutlineReader reader{.ToEm = {{unit, 0}, {slant * unit, -unit}},
                         .Result = {.Advance = static_cast<double>(face->glyph->metrics.horiAdvance) * unit}};
    constexpr FT_Outline_Funcs kSteps{OutlineReader::Move, OutlineReader::Line, OutlineReader::Conic,
                                      OutlineReader::Cubic};
    if (FT_Outline_Decompose(&face->glyph->outline, &kSteps, &reader) == FT_Err_Out_Of_Memory) throw std::bad_alloc();
    return std::move(reader.Result);
}

}  // namespace

void Glyph::AddTo(Path& path) const {
    for (const Contour& contour : Contours) {
        path.MoveTo(contour.Start);
        for (const Curve& curve : contour.Curves) path.CurveTo(curve.Control1, curve.Control2, curve.End);
        path.Close();
    }
}

FT_Face FontFiles::Open(FcPattern& font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(&font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(&font, FC_INDEX, 0, &index);
    if (!library_) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw std::bad_alloc();
        // Declared before faces_, the library is destroyed after them. It releases its remaining
        // faces itself, so the other order would release them twice.
        library_.reset(library);
    }

    const char* path = reinterpret_cast<const char*>(file);
    // The index tells the faces of one collection file apart. A file that fails to open leaves a
    // null entry and is not tried again.
    const auto [entry, isNew] = faces_.try_emplace({path, index}, nullptr, FT_Done_Face);
    FT_Face face = entry->second.get();
    if (isNew && FT_New_Face(library_.get(), path, index, &face) == 0) {
        entry->second.reset(face);
        // FreeType selects a Unicode map by itself. Symbol fonts may have only this one, and
        // without a selected map no character would be found.
        if (face->charmap == nullptr) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    }
    return entry->second && FT_IS_SCALABLE(face) && face->units_per_EM != 0 ? face : nullptr;
}

Typeface::Typeface(const Font& font, FontFiles& files, WorkBudget& budget)
    : files_(files), budget_(budget), italic_(font.Italic), candidates_(SortFonts(font), FcFontSetDestroy) {
    budget_.Spend(kTypefaceCost);
    // The face that supplies the space sets the line metrics; without a usable one the defaults of
    // 0.9 and 0.2 stay.
    if (const FT_Face face = FaceWith(U' '); face != nullptr && face->ascender > 0) {
        ascent_ = static_cast<double>(face->ascender) / face->units_per_EM;
        descent_ = std::abs(static_cast<double>(face->descender)) / face->units_per_EM;
    }
}

FT_Face Typeface::FaceWith(char32_t character) {
    if (!candidates_) return nullptr;
    for (FcPattern* font : std::span(candidates_->fonts, candidates_->nfont)) {
        FcCharSet* characters = nullptr;
        // The listed character set is asked first, so that files without the character are not
        // opened. One that has it but fails to open is passed over.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
            FcCharSetHasChar(characters, character))
            if (const FT_Face face = files_.Open(*font)) return face;
        // A private code means something else in every font.
        if (IsPrivate(character)) break;
    }
    return nullptr;
}

// The reference stays valid while this typeface lives, since later insertions do not move the
// nodes of a map.
const Glyph& Typeface::GlyphOf(char32_t character) {
    if (const auto known = glyphs_.find(character); known != glyphs_.end()) return known->second;
    budget_.Spend(kGlyphCost);
    // Caches an empty glyph with no advance, so control characters take no room.
    if (IsControl(character)) return glyphs_[character];
    FT_Face face = FaceWith(character);
    // Any font has a box to show that a letter is missing. A missing ornament is better left out.
    if (face == nullptr && !IsPrivate(character)) face = FaceWith(U' ');
    // The right side runs first, so a load that throws leaves no empty glyph in the cache.
    return glyphs_[character] = LoadGlyph(face, character, italic_);
}

// The figure in a font's own tables is computed in different ways; writers expect that of running lower-case text.
double Typeface::AverageWidth() {
    constexpr std::u32string_view kSample = U"the quick brown fox jumps over the lazy dog";
    double width = 0;
    for (const char32_t character : kSample) width += GlyphOf(character).Advance;
    return width / kSample.size();
}

Typeface& FontLibrary::Find(const Font& font) {
    // The key holds every field that SortFonts and the constructor read; another one read there
    // must join it. Size is left out because glyphs are in em units.
    return typefaces_.try_emplace({font.FaceName, font.PitchAndFamily, font.Bold, font.Italic}, font, files_, budget_)
        .first->second;
}

}  // namespace velk::metafile
