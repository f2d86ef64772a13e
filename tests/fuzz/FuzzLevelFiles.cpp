// The numbered level and trace files as the game reads them: any text is read or refused with a reason, and a
// level that is read holds only known block kinds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/Levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    game::LevelFile level;
    if (game::ParseLevelFile(text, level, &error)) {
        for (const game::LevelBlock& block : level.blocks) {
            if (block.id < 0 || block.id > 14) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    game::LevelTrace trace;
    error.clear();
    if (!game::ParseLevelTrace(text, trace, &error) && error.empty()) __builtin_trap();
    const int number = game::LevelFileNumber(text, false) + game::LevelFileNumber(text, true);
    if (number < 0) __builtin_trap();
    return 0;
}
