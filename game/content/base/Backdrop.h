#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// A full-screen night-sky backdrop on a canvas: a soft vertical gradient in bands, with a few stars.
void AddBackdrop(engine::GameObject& canvas);
/// The game's title and tagline on a canvas, centred at a height (fraction of the canvas).
void AddTitle(engine::GameObject& canvas, float anchorY);

}  // namespace game
