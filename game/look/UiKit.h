#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace game::kit {

/// Placement of a UI rectangle inside its parent (reference pixels).
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 position{0.0f, 0.0f};
    engine::Vector2 size{100.0f, 100.0f};
    engine::Vector2 pivot{0.5f, 0.5f};

    /// Fills the parent, inset by `margin` on every side.
    [[nodiscard]] static Place Stretch(float margin = 0.0f) {
        return {{0, 0}, {1, 1}, {0, 0}, {-2 * margin, -2 * margin}, {0.5f, 0.5f}};
    }
    /// A fixed-size rect centred on an anchor point.
    [[nodiscard]] static Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
        return {anchor, anchor, position, size, {0.5f, 0.5f}};
    }
};

/// The widest shape the game is laid out for, width over height: that of the 1080 x 1920 reference. A
/// wider screen (a tablet, a landscape window) plays in a column of this shape, centred, which the
/// engine's viewport is; the backdrop and the walls frame it.
inline constexpr float kWidestViewAspect = 1080.0f / 1920.0f;

/// Sets a canvas to the portrait reference 1080 x 1920, scaled so all of it fits the viewport: by the
/// width on phones (taller ones get more room above and below), by the height on a viewport of the
/// reference shape, whatever the screen turns into while the canvas lives.
void FitCanvas(engine::Canvas& canvas);
/// A screen canvas object fitted by FitCanvas, a root unless given a parent.
engine::GameObject& MakeCanvas(engine::Engine& engine, const std::string& name, int sortingOrder,
                               engine::GameObject* parent = nullptr);
/// An empty UI object with a rectangle.
engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, const Place& place);
/// A coloured picture (a plain rectangle when `sprite` is null).
engine::Image& MakeImage(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color color,
                         std::shared_ptr<const engine::Sprite> sprite = nullptr);
/// A plain rectangle over the whole screen, also beside a viewport column: a dimmer or a cover that
/// hides all below it and takes every press there.
engine::Image& MakeScreenCover(engine::GameObject& parent, const std::string& name, engine::Color color);
/// A text label.
engine::Text& MakeText(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                       float fontSize, engine::Color color,
                       engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter, bool bold = false);
/// A rounded button with a label, the press effect and a click action.
engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& label, engine::Color color, engine::Color shade,
                           std::function<void()> onClick, float fontSize = 56.0f);
/// A rounded rectangle sprite (corner radius as a fraction of the smaller side).
[[nodiscard]] std::shared_ptr<const engine::Sprite> RoundedSprite(float cornerRadius = 0.28f);
/// A circle sprite.
[[nodiscard]] std::shared_ptr<const engine::Sprite> CircleSprite();

}  // namespace game::kit
