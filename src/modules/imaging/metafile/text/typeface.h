#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <tuple>

#include "modules/imaging/metafile/raster/path.h"
#include "modules/imaging/metafile/text/font.h"

namespace velk::metafile {

// In units of the font's size, from the start of the baseline.
struct Glyph {
    struct Curve {
        Point Control1, Control2, End;
    };
    struct Contour {
        Point Start;
        std::vector<Curve> Curves;
    };

    double Advance = 0;
    std::vector<Contour> Contours;

    void AddTo(Path& path) const;
};

// The font files that one playback has opened.
class FontFiles {
public:
    // Null when the font cannot be opened or has no outlines.
    FT_Face Open(FcPattern& font);

private:
    using Face = std::unique_ptr<FT_FaceRec, decltype(&FT_Done_Face)>;

    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_{nullptr, FT_Done_FreeType};
    std::map<std::pair<std::string, int>, Face> faces_;
};

// The installed font that comes closest to a request, with others behind it for the characters that it lacks.
class Typeface {
public:
    Typeface(const Font& font, FontFiles& files, WorkBudget& budget);

    const Glyph& GlyphOf(char32_t character);

    // In units of the font's size.
    double Ascent() const { return ascent_; }
    double Descent() const { return descent_; }
    double AverageWidth();

private:
    FT_Face FaceWith(char32_t character);

    FontFiles& files_;
    WorkBudget& budget_;
    bool italic_;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> candidates_;
    std::map<char32_t, Glyph> glyphs_;
    double ascent_ = 0.9, descent_ = 0.2;
};

// Touches no font until the first is asked for.
class FontLibrary {
public:
    explicit FontLibrary(WorkBudget& budget) : budget_(budget) {}

    Typeface& Find(const Font& font);

private:
    WorkBudget& budget_;
    FontFiles files_;
    std::map<std::tuple<std::string, uint8_t, bool, bool>, Typeface> typefaces_;
};

}  // namespace velk::metafile
