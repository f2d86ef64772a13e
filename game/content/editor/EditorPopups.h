#pragma once

#include "engine/core/Template.h"

namespace game {

/// The palette's placing confirmation (PopupBlockOnMenuAction).
[[nodiscard]] const engine::Template& PopupBlockOnMenuActionTemplate();
/// The menu of a tapped block: move, remove (PopupBlockOnSceneAction).
[[nodiscard]] const engine::Template& PopupBlockOnSceneActionTemplate();
/// The level-pass popup of custom levels (PopupPlayPassPreviewMode).
[[nodiscard]] const engine::Template& PopupPlayPassPreviewModeTemplate();

}  // namespace game
