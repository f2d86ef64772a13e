#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/ui/KeyAction.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {
class PopupBase;
class PopupPlayFail;
}  // namespace game

// The look every popup shares, so the end-of-game popups (level won, attempt over, run over,
// revive) read as one family: a dim backdrop, a rounded card with a title, and chunky buttons with
// an icon beside their label in one set of colours (next and revive green, replay blue, home violet).
namespace game::popupkit {

/// Width of every popup card, reference pixels.
inline constexpr float kCardWidth = 860.0f;

/// Marks a button as what a key action presses (KeyShortcut); returns the button.
engine::Button& BindKey(engine::Button& button, KeyAction action, int rank = 0);

/// A dim full-screen backdrop that swallows presses and a rounded card (the popup's animated
/// content) with a title at its top. Returns the card.
engine::GameObject& MakeFrame(engine::GameObject& root, PopupBase& popup, const std::string& title, float cardHeight);

/// A button with an icon left of its label; `greys` lets MyUtils::SetBtnActive grey it out.
engine::Button& MakeIconButton(engine::GameObject& card, const std::string& name, const kit::Place& place,
                               const std::string& label, sprites::SpritePtr icon, engine::Color color,
                               engine::Color shade, std::function<void()> onClick, bool greys);

/// The round red close button in a card's top right corner.
engine::Button& MakeCloseButton(engine::GameObject& card, std::function<void()> onClick);

/// A one-line text field in a white box with a soft rim: the typed text in plain text (cut at the box),
/// the hint in grey while empty; a tap on the box brings the keyboard back.
engine::InputField& MakeTextField(engine::GameObject& card, const std::string& name, const kit::Place& place,
                                  float fontSize);

/// The home and retry buttons of every end-of-game popup, side by side near the card's bottom.
void AddHomeReplay(engine::GameObject& card, PopupPlayFail& popup);

/// The "Replay" button that plays the run just finished back ("BtnWatchReplay"); it greys out while
/// there is nothing to watch.
engine::Button& AddWatch(engine::GameObject& card, const kit::Place& place, std::function<void()> onClick);

}  // namespace game::popupkit
