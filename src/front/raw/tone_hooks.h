#pragma once

#include "modules/raw/raw_contract.h"

// The hooks through which the camera-raw decoder has its picture measured and its tone curve made.
namespace velk {

struct CurveSettings {
    float Gamma = 0.45F;
    float Contrast = 1;
    float Brightness = 0;
};

// The factors of B * t^gamma - C, for a curve that leaves a straight line from the origin at the threshold.
struct GammaFactors {
    double B, C;
};
GammaFactors CalcGammaCurve(double gamma, double threshold);

// Curves have kToneCurveSize entries.
void RawHookSetCurve(TRawHookTable* table, const uint16_t* curve);
void RawHookMakeCurve(TRawHookTable* table, uint16_t* curve, int32_t white, float bright);

// Modes 1 and 2 count the largest sample of each pixel of the picture's middle third in channel 0. Any other mode
// counts every sample in its own channel.
void RawHookHistogram(TRawHookTable* table, uint32_t* histogram, int32_t bytesToClear, int32_t flip, int32_t width,
                      int32_t height, int32_t channels, int32_t mode, RawPixel** picture, int32_t unused);

// A bin of the histogram; 0 for an unknown method.
uint16_t RawHookWhiteLevel(TRawHookTable* table, const uint32_t* histogram, int32_t flip, int32_t width, int32_t height,
                           int32_t channels, WhiteLevelMethod method, float fraction);

}  // namespace velk
