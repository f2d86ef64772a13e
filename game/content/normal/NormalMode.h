#pragma once

#include "engine/core/Engine.h"

namespace game {

class LevelConfig;

/// Builds the normal mode's controller object on `root`: the controller over `levels` and the
/// body template `player`, and its small screen overlay (the level label and the level-1 hint).
/// Tests build it over catalogues of their own.
void BuildNormalMode(engine::GameObject& root, const LevelConfig& levels, const engine::Template& player);

/// The normal mode's controller template: the numbered levels and the player body.
[[nodiscard]] const engine::Template& NormalModeTemplate();

}  // namespace game
