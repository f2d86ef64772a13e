#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class PopupPrefabConfig;

/// The popup catalogue: one template per popup class the game shows, PopupPlayFail ahead of
/// the popups derived from it.
[[nodiscard]] const PopupPrefabConfig& PopupCatalogue();

/// The popup layer every scene with popups has: a canvas holding the popup manager.
engine::GameObject& BuildPopupLayer(engine::Engine& engine);

}  // namespace game
