#pragma once

#include "engine/core/Template.h"

namespace game {

/// The share popup (PopupShareLevel): sharing, success and failure panels over one ok button.
[[nodiscard]] const engine::Template& PopupShareLevelTemplate();
/// The popup that explains the sharing rule (PopupNotEligibleShare).
[[nodiscard]] const engine::Template& PopupNotEligibleShareTemplate();

}  // namespace game
