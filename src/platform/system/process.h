#pragma once

#include <string>
#include <vector>

namespace velk {

// The full path of the host's program, then its arguments.
std::vector<std::string> ProcessArguments();

// Today's local date, in days since 30 December 1899.
double CurrentDate();

// This platform has no windows of its own, so the text goes to standard error.
void ShowMessageBox(const std::string& text);

}  // namespace velk
