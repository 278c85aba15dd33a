/*
 * Creates and frees the strings exchanged with the host. A string is one block of header,
 * characters and terminating zero, and the host's pointer leads to the characters, so HeaderOf
 * steps back to reach the rest. Empty text is a null pointer throughout.
 */
#include "platform/base/host_strings.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/base/errors.h"

namespace velk {
namespace {

// Lies just before the first character of either kind of string.
struct StringHeader {
    int32_t References;
    // Counts bytes, not characters, and leaves out the terminator.
    uint32_t ByteCount;
};

StringHeader* HeaderOf(void* text) { return static_cast<StringHeader*>(text) - 1; }

template <class Char>
Char* NewString(std::basic_string_view<Char> text) {
    if (text.empty()) return nullptr;
    const size_t byteCount = text.size() * sizeof(Char);
    // Limits the length to what a signed 32-bit number can hold, although the field is unsigned.
    if (!std::in_range<int32_t>(byteCount)) throw std::bad_alloc();
    void* block = ::operator new(sizeof(StringHeader) + byteCount + sizeof(Char));
    auto* header = new (block) StringHeader{.References = 1, .ByteCount = static_cast<uint32_t>(byteCount)};
    auto* characters = reinterpret_cast<Char*>(header + 1);
    *std::ranges::copy(text, characters).out = 0;
    return characters;
}

void ReleaseString(void* text) {
    if (text != nullptr && --HeaderOf(text)->References == 0) ::operator delete(HeaderOf(text));
}

}  // namespace

WideView ViewOf(VelkWideString text) {
    // The length comes from the header, so zeros inside the text are kept.
    return text != nullptr ? WideView(text, HeaderOf(text)->ByteCount / sizeof(char16_t)) : WideView();
}

// The new string is made before the old one is released, so text may point into the variable
// itself, and a failed allocation leaves the variable as it was.
void AssignString(VelkWideString& variable, WideView text) { ReleaseString(std::exchange(variable, NewString(text))); }

void AssignString(VelkAnsiString& variable, std::string_view text) {
    ReleaseString(std::exchange(variable, NewString(text)));
}

}  // namespace velk

using namespace velk;

VelkWideString VelkWideStringFromUtf8(const char* text) {
    // Exceptions stop here; a failure gives null, as empty text does.
    return Attempt([&] { return NewString<char16_t>(Utf8ToWide(text != nullptr ? text : "")); });
}

VelkAnsiString VelkWideStringToUtf8(VelkWideString text) {
    return Attempt([&] { return NewString<char>(WideToUtf8(ViewOf(text))); });
}

void VelkWideStringFree(VelkWideString text) { ReleaseString(text); }
void VelkAnsiStringFree(VelkAnsiString text) { ReleaseString(text); }
