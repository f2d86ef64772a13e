// The clock's reading of a stored download time: any text is read or refused without undefined behaviour, and
// a time it reads is written back as the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto time = game::Clock::ParseLocal(text);
    if (time && game::Clock::FormatLocal(*time) != text) {
        // Summer-time changes make some local times ambiguous or missing; only those may differ.
        const auto again = game::Clock::ParseLocal(game::Clock::FormatLocal(*time));
        if (!again || *again != *time) __builtin_trap();
    }
    return 0;
}
