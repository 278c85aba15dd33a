#pragma once

#include "platform/graphics/color.h"

namespace velk {

// The sRGB colour of a lightness from 0 to 100 and two signed opponent values.
Bgr LabToDisplayColor(double lightness, double a, double b);

}  // namespace velk
