#include "core/util/number_text.h"

#include <cstdio>

namespace velk {
namespace {

constexpr int kSignificantDigits = 15;

std::string Print(const char* format, int precision, double value) {
    // Adding zero takes the sign off a negative one.
    value += 0.0;
    std::string text(std::snprintf(nullptr, 0, format, precision, value), '\0');
    std::snprintf(text.data(), text.size() + 1, format, precision, value);
    return text;
}

}  // namespace

std::string FormatFixed(double value, int decimals) { return Print("%.*f", decimals, value); }

std::string FormatGeneral(double value) { return Print("%.*g", kSignificantDigits, value); }

}  // namespace velk
