#pragma once

#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace game {

class TabCustomOnlineMode;

/// The card of a shared level: thumbnail, name, author, block and star counts, and play, copy and hide.
[[nodiscard]] const engine::Template& OnlineLevelCardTemplate();
/// The content of the online tab on `content`: a bar naming the list, the list of shared levels, and the
/// waiting message shown while there are none to list.
void BuildOnlineLevelsContent(engine::GameObject& content, TabCustomOnlineMode& tab);

}  // namespace game
