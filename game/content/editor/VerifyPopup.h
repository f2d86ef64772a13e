#pragma once

#include "engine/core/Template.h"

namespace game {

/// The editor's Verify popup (PopupVerifyLevel): a status line, a progress bar, cancel, then OK.
[[nodiscard]] const engine::Template& PopupVerifyLevelTemplate();

}  // namespace game
