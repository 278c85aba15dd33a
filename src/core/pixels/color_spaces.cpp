/*
 * Converts single pixels between RGB and CIELab or HSL, and from YCbCr to RGB. The Lab path turns
 * gamma-coded samples into linear light, then into XYZ relative to white, then through a cube-root
 * curve; the way back undoes these steps in reverse order. HSL works on the coded channels
 * directly. The functions share no state.
 */
#include "core/pixels/color_spaces.h"

#include "core/util/arithmetic.h"

namespace velk {
namespace {

// White's X and Z on the scale where its Y is 1, which is why y needs no division.
constexpr double kWhiteX = 0.95047, kWhiteZ = 1.08883;
// Below this, CIELab's cube root gives way to a straight line.
constexpr double kLabKnee = 0.008856, kLabSlope = 7.787;

double ToLinear(uint8_t sample) {
    const double value = sample / 255.0;
    return value <= 0.03928 ? value / 12.92 : FastPower((value + 0.055) / 1.055, 2.4);
}

uint8_t ToByte(double channel) { return ClampByte(Round(channel * 255)); }

// A Lab colour outside the RGB range can give a negative value here. It takes the straight line,
// so the fractional power never sees it, and ToByte clamps the result.
uint8_t FromLinear(double value) {
    return ToByte(value <= 0.0031308 ? 12.92 * value : 1.055 * FastPower(value, 0.41666666667) - 0.055);
}

double LabCurve(double value) { return value > kLabKnee ? FastPower(value, 1.0 / 3) : kLabSlope * value + 16.0 / 116; }

// The knee is on the cubed scale, so the cube is computed first and dropped if it lies too low.
// 0.13793103448 is the 16 / 116 of LabCurve.
double InverseLabCurve(double value) {
    const double cube = FastPower(value, 3);
    return cube > kLabKnee ? cube : (value - 0.13793103448) / kLabSlope;
}

// Corrects by one turn at most: -0.25 becomes 0.75, but 2.5 would only become 1.5.
double WrapHue(double hue) { return hue < 0 ? hue + 1 : hue > 1 ? hue - 1 : hue; }

}  // namespace

Bgr YCbCrToRGBPixel(int y, int cb, int cr) {
    // Both colour differences have their zero at 128. With y = 128, cb = 128 and cr = 228, red
    // comes to 268.2 and is clamped to 255, green is 56 and blue 128.
    return MakeRGB(ClampByte(Trunc(y + 1.402 * (cr - 128))),
                   ClampByte(Trunc(y - 0.34414 * (cb - 128) - 0.71414 * (cr - 128))),
                   ClampByte(Trunc(y + 1.772 * (cb - 128))));
}

Lab RGBToCIELabPixel(Bgr color) {
    // Extended precision, or the weights of white would add up to just under 1 and its lightness to 254.
    const long double r = ToLinear(color.R), g = ToLinear(color.G), b = ToLinear(color.B);
    const auto x = static_cast<double>((0.412453L * r + 0.35758L * g + 0.180423L * b) / kWhiteX);
    const auto y = static_cast<double>(0.212671L * r + 0.71516L * g + 0.072169L * b);
    const auto z = static_cast<double>((0.019334L * r + 0.119193L * g + 0.950227L * b) / kWhiteZ);
    const double fy = LabCurve(y), lightness = y > kLabKnee ? 116 * fy - 16 : 903.3 * y;
    return {.L = static_cast<uint8_t>(Trunc(lightness * 255 / 100)),
            .A = static_cast<int8_t>(Trunc(500 * (LabCurve(x) - fy))),
            .B = static_cast<int8_t>(Trunc(200 * (fy - LabCurve(z))))};
}

Bgr CIELabToRGBPixel(Lab pixel) {
    // The factor is 100 / 255, so an L of 255 is lightness 100 and makes fy exactly or very nearly
    // 1.
    const double fy = (pixel.L * 0.39215686275 + 16) / 116;
    const double x = InverseLabCurve(fy + pixel.A / 500.0) * kWhiteX;
    const double y = InverseLabCurve(fy);
    const double z = InverseLabCurve(fy - pixel.B / 200.0) * kWhiteZ;
    return MakeRGB(FromLinear(3.2406 * x - 1.5372 * y - 0.4986 * z), FromLinear(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                   FromLinear(0.0557 * x - 0.204 * y + 1.057 * z));
}

Hsl RGBToHSL(Bgr color) {
    const double r = color.R / 255.0, g = color.G / 255.0, b = color.B / 255.0;
    const double high = MaxReal(r, MaxReal(g, b)), low = MinReal(r, MinReal(g, b));
    const double lightness = (high + low) / 2, range = high - low;
    // Grays must leave here: the hue would divide by zero, as would the saturation of black and
    // white.
    if (range == 0) return {.Hue = 0, .Saturation = 0, .Lightness = lightness};
    // Counted in sixths of the circle, with red at 0, green at 2 and blue at 4. Red with more blue
    // than green comes out negative, and WrapHue moves it to the upper end.
    const double sector = high == r ? (g - b) / range : high == g ? (b - r) / range + 2 : (r - g) / range + 4;
    return {.Hue = WrapHue(sector / 6),
            .Saturation = range / (lightness >= 0.5 ? 2 - high - low : high + low),
            .Lightness = lightness};
}

Bgr HSLToRGB(Hsl color) {
    const double hue = WrapHue(color.Hue);
    const double s = std::clamp(color.Saturation, 0.0, 1.0), l = std::clamp(color.Lightness, 0.0, 1.0);
    if (s == 0) return MakeGray(ToByte(l));
    // These are the strongest and the weakest channel, with l midway between them: s = 1 and l =
    // 0.5 give 1 and 0.
    const double high = l > 0.5 ? s + l - s * l : l * (s + 1), low = 2 * l - high;
    const auto channel = [&](double shift) { return ToByte(HueToChannel(hue + shift, high, low)); };
    return MakeRGB(channel(1.0 / 3), channel(0), channel(-1.0 / 3));
}

double HueToChannel(double hue, double high, double low) {
    // The shift of a third in HSLToRGB can carry the hue out of 0 to 1.
    hue = WrapHue(hue);
    // Around the circle a channel climbs for a sixth, stays high until a half, falls until two
    // thirds and then stays low.
    if (6 * hue < 1) return low + (high - low) * 6 * hue;
    if (2 * hue < 1) return high;
    return 3 * hue < 2 ? low + (high - low) * (2.0 / 3 - hue) * 6 : low;
}

}  // namespace velk
