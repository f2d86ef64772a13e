#pragma once

#include "engine/core/Template.h"

namespace game {

/// The name dialog (PopupChangeName): a title, a text field of at most 24 characters, and either
/// a free confirm button or one that plays a rewarded advertisement first; a close button.
[[nodiscard]] const engine::Template& PopupChangeNameTemplate();

}  // namespace game
