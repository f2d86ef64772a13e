#pragma once

#include "engine/core/Template.h"
#include "game/flow/GameMode.h"

namespace game {

/// One entry of the mode table: the template of a mode's controller object.
struct CfgGameModePrefab {
    GameMode mode = GameMode::Normal;
    const engine::Template* prefab = nullptr;
};

}  // namespace game
