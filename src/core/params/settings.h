#pragma once

namespace velk {

// For files that give no resolution.
inline constexpr int DefaultDpiX = 300;
inline constexpr int DefaultDpiY = 300;

// Negative leaves the choice to the quantizer.
inline constexpr int QuantizerMethod = -1;
inline constexpr int NeuQuantQuality = -1;

// Whether a TIFF structure inside a stream sees its own start as position 0.
inline constexpr bool TiffRelativeStream = false;

// JPEG pictures are shown turned as their EXIF data says.
inline constexpr bool AutoRotateByExif = true;

// The longest side of a rendered metafile, in pixels.
inline constexpr int MetafileMaxSize = 8000;

}  // namespace velk
