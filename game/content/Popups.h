#pragma once

namespace game {

class PopupPrefabConfig;

/// The popup catalogue: one template per popup class the game shows, PopupPlayFail ahead of
/// the popups derived from it.
[[nodiscard]] const PopupPrefabConfig& PopupCatalogue();

}  // namespace game
