/*
 * Gives raw bytes their common types and the conversions between bytes, text and numbers. The
 * views own nothing, so the memory behind them must outlive them. Load and Store carry numbers
 * across byte orders, swapping when the requested order differs from the processor's.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velk {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

enum class ByteOrder : uint8_t { Little, Big };

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
inline Bytes ToBytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

// Without a NUL, find returns npos and substr keeps the whole text.
constexpr std::string_view BeforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }
inline std::string_view BeforeNul(ByteView bytes) { return BeforeNul(AsText(bytes)); }
inline bool StartsWith(ByteView bytes, std::string_view signature) { return AsText(bytes).starts_with(signature); }

// Views raw bytes as the whole pixels or samples that they hold.
template <class T, class Byte>
auto ViewAs(std::span<Byte> bytes) {
    using Element = std::conditional_t<std::is_const_v<Byte>, const T, T>;
    // The division drops an incomplete last element: 10 bytes hold three 3-byte pixels. The data
    // must be aligned as T needs.
    return std::span<Element>(reinterpret_cast<Element*>(bytes.data()), bytes.size_bytes() / sizeof(T));
}

// Copies as much as both have room for, and tells how much that was.
inline size_t CopyBytes(ByteView source, ByteSpan target) {
    const size_t count = std::min(source.size(), target.size());
    // The ranges may overlap, which memmove allows. Empty spans can have null pointers, which must
    // not reach it.
    if (count != 0) std::memmove(target.data(), source.data(), count);
    return count;
}

template <std::integral T>
constexpr T SwapBytes(T value) {
    // 0x1234 becomes 0x3412. A single byte matches none of the sizes and comes back unchanged.
    if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
    if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
    if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
    return value;
}

inline constexpr ByteOrder kNativeOrder = std::endian::native == std::endian::big ? ByteOrder::Big : ByteOrder::Little;

// For bytes that are known to be there; a file's word for that is checked by ByteReader.
template <std::integral T>
T Load(const uint8_t* bytes, ByteOrder order) {
    T value;
    // Copied rather than read through a cast pointer, as a number in a file may lie at an
    // unaligned address.
    std::memcpy(&value, bytes, sizeof value);
    return order == kNativeOrder ? value : SwapBytes(value);
}

template <std::integral T>
void Store(uint8_t* bytes, std::type_identity_t<T> value, ByteOrder order) {
    if (order != kNativeOrder) value = SwapBytes(value);
    std::memcpy(bytes, &value, sizeof value);
}

}  // namespace velk
