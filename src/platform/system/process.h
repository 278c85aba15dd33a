#pragma once

#include <string>
#include <vector>

namespace velk {

// The full path of the host's program, then its arguments.
std::vector<std::string> ProcessArguments();

// Today's local date, in days since 30 December 1899.
double CurrentDate();

}  // namespace velk
