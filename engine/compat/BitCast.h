#pragma once

// std::bit_cast for every standard library the game is built with: libc++ before 14
// (Emscripten's) has no <bit> bit_cast.

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cstring>
#include <type_traits>
#else
#include <bit>
#endif

namespace engine::compat {

/// The bits of `from` read as a To of the same size.
template <class To, class From>
[[nodiscard]] inline To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#else
    return std::bit_cast<To>(from);
#endif
}

}  // namespace engine::compat
