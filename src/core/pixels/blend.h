#pragma once

#include "platform/graphics/color.h"

namespace velk {

// The highest bit is ignored, and a number without a name copies.
enum class TBlendMode : uint8_t {
    Copy,
    Multiply,
    Screen,
    Darken,
    Lighten,
    Difference,
    Exclusion,
    Negation,
    CosineInterpolation,
    LinearLight,
    SoftLight,
    HardLight,
    ColorDodge,
    ColorBurn,
    SoftDodge,
    SoftBurn,
    Add,
    Subtract,
    Reflect,
    Glow,
    Freeze,
    Heat,
    RedOnly,
    GreenOnly,
    BlueOnly,
    Overlay,
    Divide,
    Or,
    And,
    Xor,
    Average,
    SoftLight2,
    ReverseDodge,
    ReverseBurn,
    Hue,
    Saturation,
    Color,
    HueAndLightness,
};

// What a pixel of the top layer makes of the one under it.
using BlendOperator = Bgr (*)(Bgr top, Bgr base);

BlendOperator SelectBlendOperator(TBlendMode mode);

}  // namespace velk
