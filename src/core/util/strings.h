#pragma once

#include <cstdint>
#include <string>

#include "platform/base/text.h"

namespace velk {

enum class UrlScheme : uint8_t { None, Http, Https, Ftp };

UrlScheme UrlKind(std::string_view text);
UrlScheme UrlKindOfWide(WideView text);

// In lower case; empty when the last part of the path has no dot.
std::string FileExtOf(std::string_view fileName, bool withDot = true);
WideString FileExtOfWide(WideView fileName, bool withDot = true);

// Without the spaces and control characters at either end.
std::string_view TrimStr(std::string_view text);

inline std::string IntToStrWrap(int64_t value) { return std::to_string(value); }
std::string IntToHexWrap(uint64_t value, size_t digits);
// Takes leading spaces and a sign; the digits are decimal, or hexadecimal after $ or 0x.
int StrToIntOr(std::string_view text, int fallback);

// These count from 1, and 0 is nowhere.
std::string_view CopyStr(std::string_view text, size_t start, size_t count);
size_t PosOf(std::string_view part, std::string_view text);

}  // namespace velk
