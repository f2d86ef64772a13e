#pragma once

#include <vector>

#include "game/flow/CfgGameModePrefab.h"

namespace game {

/// The mode table the gameplay scene's host is built with: one controller template per mode.
/// Content registers the modes it has; tests may add their own.
[[nodiscard]] std::vector<CfgGameModePrefab>& ModeTable();
/// The modes content ships with, as the table starts.
[[nodiscard]] std::vector<CfgGameModePrefab> DefaultModeTable();

}  // namespace game
