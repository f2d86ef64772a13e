#pragma once

#include "game/look/Sprites.h"

// The icons of the online list and the share popups, drawn like the other UI icons.
namespace game::sprites {

/// An arrow down into a tray: copy a shared level into the player's list.
[[nodiscard]] SpritePtr IconDownload();
/// An eye crossed out: hide a shared level.
[[nodiscard]] SpritePtr IconHide();
/// A globe: levels from other players.
[[nodiscard]] SpritePtr IconGlobe();
/// Three stacked blocks: how many blocks a level has.
[[nodiscard]] SpritePtr IconBlocks();
/// A heart: like a shared level.
[[nodiscard]] SpritePtr IconHeart();

}  // namespace game::sprites
