/*
 * Converts between UTF-8, UTF-16, UTF-32 and named code pages. The Take functions remove one code
 * point from the front of a view, which must not be empty, and the Append functions write one, so
 * most conversions are a loop over such a pair. Code pages go through iconv to UTF-8 first and
 * from there to UTF-16.
 */
#include "platform/base/text.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "platform/base/scope_exit.h"

namespace velk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;

constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xE000; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

char32_t TakeUtf8(std::string_view& text) {
    // Rejects overlong forms: the bytes C0 80 decode to 0, which is below the 0x80 that two bytes
    // must reach.
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, kFirstSupplementary};
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    // The leading one bits give the sequence length: none for ASCII, while a single one marks a
    // continuation byte that cannot start a character.
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;

    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The offending byte stays in the text, as it may begin the next character: E4 41 gives
        // U+FFFD and then A.
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    return code < kSmallestOfLength[length] || code > 0x10FFFF || IsSurrogate(code) ? kReplacement : code;
}

char32_t TakeUtf16(WideView& text) {
    const char32_t unit = text.front();
    text.remove_prefix(1);
    if (!IsSurrogate(unit)) return unit;
    // An unpaired surrogate is replaced alone; the unit after it is read afresh.
    if (IsLowSurrogate(unit) || text.empty() || !IsLowSurrogate(text.front())) return kReplacement;
    const char32_t low = text.front();
    text.remove_prefix(1);
    // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
    return kFirstSupplementary + ((unit & 0x3FF) << 10 | (low & 0x3FF));
}

void AppendUtf8(char32_t code, std::string& text) {
    const int trailing = (code >= 0x80) + (code >= 0x800) + (code >= kFirstSupplementary);
    // The cast below keeps the low byte: for two trailing bytes 0xFF80 >> 2 is 0x3FE0, whose low
    // byte E0 marks a three-byte sequence.
    const int leadMark = trailing == 0 ? 0 : 0xFF80 >> trailing;
    text += static_cast<char>(leadMark | code >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
}

void AppendUtf16(char32_t code, WideString& text) {
    if (code >= kFirstSupplementary) {
        text += static_cast<char16_t>(0xD800 | (code - kFirstSupplementary) >> 10);
        // The low ten bits need no subtraction, since those of 0x10000 are zero.
        code = 0xDC00 | (code & 0x3FF);
    }
    text += static_cast<char16_t>(code);
}

std::optional<std::string> CodePageToUtf8(std::string text, const char* codePage) {
    iconv_t converter = iconv_open("UTF-8", codePage);
    if (reinterpret_cast<intptr_t>(converter) == -1) return std::nullopt;
    const ScopeExit close([&] { iconv_close(converter); });

    // Three bytes hold any character below U+10000. Should the text need more room, iconv fails
    // and the result is none.
    std::string converted(text.size() * 3, '\0');
    char *in = text.data(), *out = converted.data();
    size_t inLeft = text.size(), outLeft = converted.size();
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    // Some code pages hold back a letter in case an accent follows.
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    converted.resize(converted.size() - outLeft);
    return converted;
}

}  // namespace

WideString Utf8ToWide(std::string_view text) {
    WideString wide;
    // Enough for any input, as no UTF-8 sequence yields more UTF-16 units than it has bytes.
    wide.reserve(text.size());
    while (!text.empty()) AppendUtf16(TakeUtf8(text), wide);
    return wide;
}

std::string WideToUtf8(WideView text) {
    std::string utf8;
    utf8.reserve(text.size());
    while (!text.empty()) AppendUtf8(TakeUtf16(text), utf8);
    return utf8;
}

std::u32string WideToUtf32(WideView text) {
    std::u32string codes;
    while (!text.empty()) codes += TakeUtf16(text);
    return codes;
}

std::optional<WideString> CodePageToWide(std::string_view text, const char* codePage) {
    const std::optional<std::string> utf8 = CodePageToUtf8(std::string(text), codePage);
    return utf8 ? std::optional(Utf8ToWide(*utf8)) : std::nullopt;
}

WideString FileTextToWide(std::string_view text) {
    WideString wide = Utf8ToWide(text);
    // Invalid bytes have become U+FFFD and no longer convert back to themselves, while a genuine
    // U+FFFD in the file does.
    if (WideToUtf8(wide) == text) return wide;
    return CodePageToWide(text, "GBK").value_or(std::move(wide));
}

std::string LowerStr(std::string_view text) {
    std::string lower(text);
    // The bytes of multi-byte UTF-8 characters are all 0x80 or above, so none is mistaken for a
    // letter.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return lower;
}

}  // namespace velk
