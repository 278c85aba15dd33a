#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

// 8-bit text is UTF-8 throughout; wide text is UTF-16.
using WideString = std::u16string;
using WideView = std::u16string_view;

// What is not valid in the source encoding becomes U+FFFD.
WideString Utf8ToWide(std::string_view text);
std::string WideToUtf8(WideView text);
std::u32string WideToUtf32(WideView text);

// The code page has a name such as "CP1252". None when it is unknown or the text is not valid in it.
std::optional<WideString> CodePageToWide(std::string_view text, const char* codePage);

// Text from a file, whose encoding nothing declares: UTF-8 where it is valid, else GBK, else UTF-8 with U+FFFD.
WideString FileTextToWide(std::string_view text);

// Only ASCII letters have a case here, whatever the host's locale says.
std::string LowerStr(std::string_view text);
inline bool SameText(std::string_view a, std::string_view b) { return LowerStr(a) == LowerStr(b); }

}  // namespace velk
