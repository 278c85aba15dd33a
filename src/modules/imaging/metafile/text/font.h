#pragma once

#include <cstdint>
#include <string>

namespace velk::metafile {

// A font as a file asks for it. Lengths are in logical units.
struct Font {
    // That of the letters when negative, that of the whole line when positive, and a usual one when 0.
    double Height = 0;
    // Of an average letter; 0 keeps the letters' own shape.
    double Width = 0;
    // Anticlockwise, in tenths of a degree.
    double Escapement = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    uint8_t CharSet = 0, PitchAndFamily = 0;
    std::string FaceName;
};

}  // namespace velk::metafile
