#pragma once

#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace game {

class TabCustomLocalMode;

/// The card of one of the player's own levels: thumbnail, name with its rename button, author,
/// star bar with its reset button, play, edit and share, and delete.
[[nodiscard]] const engine::Template& OwnLevelCardTemplate();
/// The add card at the end of the player's own list.
[[nodiscard]] const engine::Template& AddLevelCardTemplate();
/// The content of the own-levels tab on `content`: the player's name widget over the list of cards.
void BuildOwnLevelsContent(engine::GameObject& content, TabCustomLocalMode& tab);

}  // namespace game
