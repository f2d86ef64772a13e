#include "engine/compat/FloatChars.h"

#include <algorithm>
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
    int digits = 1;
    // The fewest digits that read back as the same float; %g picks fixed or exponent form itself.
    for (; digits <= kMaxFloatDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (length <= 0) return nullptr;
        if (std::strtof(text, nullptr) == value || std::isnan(value)) break;
    }
    // Like std::to_chars, a whole number whose exact digits are no longer than its exponent form
    // is written exactly: 132817338368, not the 1.3281734e+11 that its shortest digits would give.
    if (std::isfinite(value) && std::fabs(value) >= 1.0f && std::trunc(value) == value) {
        char exact[kMaxNumberText];
        char scientific[kMaxNumberText];
        const int exactLength = std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
        const int scientificLength = std::snprintf(scientific, sizeof scientific, "%.*e",
                                                   std::min(digits, kMaxFloatDigits) - 1, static_cast<double>(value));
        if (exactLength > 0 && exactLength <= scientificLength) {
            std::memcpy(text, exact, static_cast<std::size_t>(exactLength));
            length = exactLength;
        }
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
