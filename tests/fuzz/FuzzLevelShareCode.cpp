// Pasted level codes: any text is read or refused with a reason, a level read obeys the rules, and its code
// reads back to the same level.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/CustomLevelRules.h"
#include "game/data/LevelShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::LevelShareCode::Reading read = game::LevelShareCode::Decode(text);
    if (read.level.has_value() != (read.fault == game::LevelShareCode::Fault::None)) __builtin_trap();
    if (!read.level) return 0;
    if (game::CustomLevelRules::FindFault(*read.level)) __builtin_trap();
    const game::LevelShareCode::Reading again = game::LevelShareCode::Decode(game::LevelShareCode::Encode(*read.level));
    if (!again.level || again.level->name != read.level->name || again.level->listBlocks != read.level->listBlocks) {
        __builtin_trap();
    }
    return 0;
}
