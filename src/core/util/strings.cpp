/*
 * Classifies, trims, cuts and converts short texts. The wide variants go through UTF-8 to the
 * narrow ones, so each rule stands in one place. TrimStr and CopyStr return views into their
 * argument, whose characters must outlive the result.
 */
#include "core/util/strings.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace velk {
namespace {

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

UrlScheme UrlKind(std::string_view text) {
    const std::string lower = LowerStr(text);
    if (lower.starts_with("http://")) return UrlScheme::Http;
    if (lower.starts_with("https://")) return UrlScheme::Https;
    return lower.starts_with("ftp://") ? UrlScheme::Ftp : UrlScheme::None;
}

UrlScheme UrlKindOfWide(WideView text) { return UrlKind(WideToUtf8(text)); }

std::string FileExtOf(std::string_view fileName, bool withDot) {
    // Looking for both characters at once finds whichever comes last: in "a.b/c" that is the
    // slash, so the folder's dot does not count.
    const size_t dot = fileName.find_last_of("./");
    if (dot == std::string_view::npos || fileName[dot] != '.') return {};
    return LowerStr(fileName.substr(withDot ? dot : dot + 1));
}

WideString FileExtOfWide(WideView fileName, bool withDot) {
    return Utf8ToWide(FileExtOf(WideToUtf8(fileName), withDot));
}

std::string_view TrimStr(std::string_view text) {
    const auto isBlank = [](char c) { return static_cast<uint8_t>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string IntToHexWrap(uint64_t value, size_t digits) {
    std::string text;
    // The digit count is a minimum and not a limit: 0x1FF with 2 digits gives "1FF", and 5 with 4
    // gives "0005".
    for (; value != 0 || text.size() < std::max<size_t>(digits, 1); value /= 16) text += "0123456789ABCDEF"[value % 16];
    std::ranges::reverse(text);
    return text;
}

int StrToIntOr(std::string_view text, int fallback) {
    while (TakePrefix(text, " ")) continue;
    const bool negative = TakePrefix(text, "-");
    if (!negative) TakePrefix(text, "+");
    // The base prefix follows the sign, so "-$10" is -16.
    const int base = TakePrefix(text, "$") || TakePrefix(text, "0x") || TakePrefix(text, "0X") ? 16 : 10;

    uint32_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), magnitude, base);
    // With 64 bits the negation cannot overflow: -2147483648 is accepted, while 2147483648 gives
    // the fallback, as does text left after the digits.
    const int64_t value = negative ? -int64_t{magnitude} : magnitude;
    return error == std::errc() && end == text.end() && std::in_range<int>(value) ? static_cast<int>(value) : fallback;
}

std::string_view CopyStr(std::string_view text, size_t start, size_t count) {
    // Clamping keeps substr from throwing: start 0 acts as 1, and a start past the end gives an
    // empty view.
    return text.substr(std::clamp<size_t>(start, 1, text.size() + 1) - 1, count);
}

// When nothing is found, npos + 1 wraps to 0.
size_t PosOf(std::string_view part, std::string_view text) { return part.empty() ? 0 : text.find(part) + 1; }

}  // namespace velk
