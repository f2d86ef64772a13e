#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// Pieces the menu screen and the game-modes popup share.
namespace game::menukit {

/// A play triangle pointing right, 1 x 1.
[[nodiscard]] sprites::SpritePtr IconPlay();
/// A bold cross, 1 x 1.
[[nodiscard]] sprites::SpritePtr IconClose();

/// A chunky button with a centred icon (the fraction `iconScale` of its size): a disc when
/// `round`, else a rounded square. Its face, shade and icon grey out together (UIGrayscale).
engine::Button& MakeIconButton(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                               engine::Color face, engine::Color shade, const sprites::SpritePtr& icon, float iconScale,
                               std::function<void()> onClick, bool round);
/// The icon image of a button made by MakeIconButton.
[[nodiscard]] engine::Ref<engine::Image> IconOf(const engine::Button& button);

}  // namespace game::menukit
