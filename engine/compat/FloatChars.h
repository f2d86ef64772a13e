#pragma once

// Shortest round-trip float text for every standard library the game is built with: libc++
// before 14 (Emscripten's) has no floating-point std::to_chars or std::from_chars.

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define UPB_STD_FLOAT_CHARS 0
#else
#define UPB_STD_FLOAT_CHARS 1
#include <charconv>
#include <system_error>
#endif

namespace engine::compat {

/// The portable form of FloatToChars, built on printf and strtof; nullptr if the buffer is too small.
[[nodiscard]] char* PortableFloatToChars(char* first, char* last, float value);
/// The portable form of CharsToDouble, built on strtod in the "C" locale.
[[nodiscard]] bool PortableCharsToDouble(const char* first, const char* last, double& value);

/// Writes the shortest decimal that reads back as value (not NUL-terminated); returns its end, or
/// nullptr if the buffer is too small. 32 bytes always suffice.
[[nodiscard]] inline char* FloatToChars(char* first, char* last, float value) {
#if UPB_STD_FLOAT_CHARS
    const auto result = std::to_chars(first, last, value);
    return result.ec == std::errc() ? result.ptr : nullptr;
#else
    return PortableFloatToChars(first, last, value);
#endif
}

/// Reads the whole of [first, last) as a decimal number; false (value unchanged) if it is not one.
[[nodiscard]] inline bool CharsToDouble(const char* first, const char* last, double& value) {
#if UPB_STD_FLOAT_CHARS
    double read = 0.0;
    const auto result = std::from_chars(first, last, read);
    if (result.ec != std::errc() || result.ptr != last) return false;
    value = read;
    return true;
#else
    return PortableCharsToDouble(first, last, value);
#endif
}

}  // namespace engine::compat
