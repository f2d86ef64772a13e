#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class PopupBase;
class PopupPlayFail;
class PopupPrefabConfig;

/// The popup catalogue: one template per popup class the game shows, PopupPlayFail ahead of
/// the popups derived from it.
[[nodiscard]] const PopupPrefabConfig& PopupCatalogue();

/// The shared frame of a popup on `root`: a dim full-screen backdrop that swallows presses, and a
/// rounded card (the popup's animated content) with a title. Returns the card.
engine::GameObject& MakePopupFrame(engine::GameObject& root, PopupBase& popup, const std::string& title,
                                   float cardHeight);

/// A chunky button with an icon left of its label; `greys` lets MyUtils::SetBtnActive grey it out.
engine::Button& MakeIconLabelButton(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                                    const std::string& label, sprites::SpritePtr icon, engine::Color color,
                                    engine::Color shade, std::function<void()> onClick, bool greys);

/// The replay and home buttons of a level-pass popup, with their icons, along the card's bottom.
void AddIconReplayHome(engine::GameObject& card, PopupPlayFail& popup);

}  // namespace game
