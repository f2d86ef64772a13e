#pragma once

#include "engine/core/Template.h"
#include "game/look/Sprites.h"

namespace game {

/// The paste dialog of the own-levels tab (PopupPasteLevelCode): a title, a line saying what a code
/// looks like, the field, Paste and Add, and a close button.
[[nodiscard]] const engine::Template& PopupPasteLevelCodeTemplate();

namespace sprites {
/// Two sheets, one over the other (copy a level's code).
[[nodiscard]] SpritePtr IconCopy();
/// A clipboard with a sheet on it (paste a code).
[[nodiscard]] SpritePtr IconPaste();
}  // namespace sprites

}  // namespace game
