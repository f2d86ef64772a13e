#pragma once

#include <string_view>

#include "game/data/CustomLevelDataItem.h"
#include "game/data/LevelShareCode.h"

namespace engine {
class Engine;
}

namespace game {

/// Level codes on the own-levels tab: a level's code put on the clipboard to send to someone, and the
/// level of a code someone sent added to the player's own levels. Works offline; no server is asked.
class LevelCodes {
public:
    /// Puts the level's code on the engine's clipboard and says so in the confirm popup (or that it could
    /// not be copied).
    static void CopyToClipboard(engine::Engine& engine, const CustomLevelDataItem& level);
    /// Adds the level a code holds at the end of the player's own levels, as a copied shared level is added
    /// (the player as its author, no stars collected yet), and saves; nothing is added when the text holds
    /// no level, and the fault says why.
    static LevelShareCode::Fault AddFromCode(std::string_view text);
};

}  // namespace game
