#pragma once

#include <string>

// Reals for people to read, with the decimal separator of the host's locale.
namespace velk {

std::string FormatFixed(double value, int decimals);

// As short as 15 significant digits allow.
std::string FormatGeneral(double value);

}  // namespace velk
