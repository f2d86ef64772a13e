#pragma once

#include "engine/core/Component.h"

namespace game {

/// The last card of the player's own list: creates a new level and opens it in the editor.
class ChooseCustomLvlItemEmpty : public engine::Component {
public:
    /// Asks for the new level's name (free, no advertisement); on confirmation the level is
    /// added to the player's list and the editor opens on it.
    void OnBtnClicked_add();
};

}  // namespace game
