#include "engine/compat/FloatChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::compat {

namespace {

// A float needs at most 9 significant digits to read back exactly.
constexpr int kMaxFloatDigits = 9;
constexpr std::size_t kMaxNumberText = 64;

}  // namespace

char* PortableFloatToChars(char* first, char* last, float value) {
    char text[kMaxNumberText];
    int length = 0;
    // The fewest digits that read back as the same float; %g picks fixed or exponent form itself.
    for (int digits = 1; digits <= kMaxFloatDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (length <= 0) return nullptr;
        if (std::strtof(text, nullptr) == value || std::isnan(value)) break;
    }
    if (length > last - first) return nullptr;
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return first + length;
}

bool PortableCharsToDouble(const char* first, const char* last, double& value) {
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length == 0 || length >= kMaxNumberText) return false;
    // strtod also takes leading blanks, hex and "inf"; from_chars's plain decimal form does not.
    const char lead = first[0];
    if (!(lead == '-' || lead == '.' || (lead >= '0' && lead <= '9'))) return false;
    char text[kMaxNumberText];
    std::memcpy(text, first, length);
    text[length] = '\0';
    if (std::strchr(text, 'x') != nullptr || std::strchr(text, 'X') != nullptr) return false;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    if (end != text + length) return false;
    value = read;
    return true;
}

}  // namespace engine::compat
