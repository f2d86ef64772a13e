#pragma once

#include <functional>

#include "game/look/SpriteBuilder.h"
#include "game/look/Sprites.h"

// How the 1 x 1 UI icons are drawn: white on their buttons (so grey-outs and tints read) with a
// soft drop shadow, except the golden ones.
namespace game::sprites {

/// Draws one icon; called twice, first for its shadow (`shadow` true: every call should take the
/// shadow colour through Ink, details may be skipped), then for the icon itself.
using IconDrawing = std::function<void(SpriteBuilder&, bool shadow)>;

/// An icon of a name made by drawing it over its own shadow.
[[nodiscard]] SpritePtr MakeIcon(const char* name, const IconDrawing& draw);
/// The colour of a layer of an icon: the shadow's colour while the shadow is drawn.
[[nodiscard]] engine::Color Ink(bool shadow, engine::Color color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f});

}  // namespace game::sprites
