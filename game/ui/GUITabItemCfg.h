#pragma once

#include <string>

#include "engine/core/Template.h"

namespace game {

/// One tab of a tab bar: its name and the template of its content.
struct GUITabItemCfg {
    std::string tabName;                              ///< the label; the two characters "\n" stand for a line break
    const engine::Template* contentPrefab = nullptr;  ///< the tab's content
};

}  // namespace game
