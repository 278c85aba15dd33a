#pragma once

#include <cstdint>
#include <string>

// EXIF values as the report shows them, in UTF-8.
namespace velk {

std::string_view OrientationText(int orientation);
std::string_view WhiteBalanceText(int whiteBalance);
std::string_view ExposureProgramText(int program);
std::string_view LightSourceText(int source);
std::string_view MeteringModeText(int mode);
std::string_view FlashText(int flash);
std::string_view YCbCrPositioningText(int positioning);
std::string_view ColorSpaceText(int colorSpace);
std::string ISOText(int speed);

struct Fraction {
    int64_t Numerator, Denominator;
};

// From whole microseconds.
Fraction ReduceFraction(double seconds);

std::string ExposureTimeText(double seconds);
std::string FNumberText(double fNumber);
std::string MaxApertureText(double aperture);
std::string FocalLengthText(double millimetres);
std::string ExposureBiasText(double bias);
// "0220" is "2.20".
std::string ExifVersionText(std::string_view version);
std::string_view GpsRefText(std::string_view reference);
std::string_view AltitudeSign(std::string_view reference);

// A text from a file: up to its first NUL, and from whatever encoding it seems to have.
std::string FileText(std::string_view stored);

}  // namespace velk
