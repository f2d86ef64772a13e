/*
 * Draws the decoration behind a screen, a banded sky with stars, and the game's title with its
 * tagline. Everything is anchored by fractions of its parent, so the layout follows the canvas
 * size.
 */
#include "game/content/base/Backdrop.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"

namespace game {

using kit::Place;

void AddBackdrop(engine::GameObject& canvas) {
    // The sky spans the whole screen, so a viewport column of a wide one stands in it.
    engine::GameObject& sky = kit::MakeRect(canvas, "Backdrop", Place::Stretch());
    sky.GetComponent<engine::RectTransform>()->coversScreen = true;
    constexpr int kBands = 12;
    for (int i = 0; i < kBands; ++i) {
        // Band 3, for example, spans 3/12 to 4/12 of the height, 0.25 to 0.33.
        const float t0 = static_cast<float>(i) / kBands, t1 = static_cast<float>(i + 1) / kBands;
        // The colour is taken at the band's lower edge, so the top band stops at 11/12 of the
        // blend.
        const engine::Color c = engine::Color::Lerp(palette::kSkyBottom, palette::kSkyTop, t0);
        // Two extra units of height make neighbouring bands overlap, so no gap shows between them.
        kit::MakeImage(sky, "Sky" + std::to_string(i), {{0, t0}, {1, t1}, {0, 0}, {0, 2}, {0.5f, 0.5f}}, c)
            .raycastTarget = false;
    }
    const engine::Vector2 stars[] = {{0.12f, 0.9f}, {0.8f, 0.84f}, {0.3f, 0.72f},  {0.88f, 0.62f},
                                     {0.18f, 0.5f}, {0.66f, 0.4f}, {0.42f, 0.93f}, {0.92f, 0.28f}};
    int i = 0;
    for (engine::Vector2 p : stars) {
        // Stars 0, 3 and 6 are the large ones. The size must be picked before the name below
        // advances the counter.
        const float size = (i % 3 == 0) ? 22.0f : 14.0f;
        kit::MakeImage(sky, "SkyStar" + std::to_string(i++), Place::At(p, {0, 0}, {size, size}), palette::kSkyStar,
                       kit::CircleSprite())
            .raycastTarget = false;
    }
}

void AddTitle(engine::GameObject& canvas, float anchorY) {
    kit::MakeText(canvas, "Title", Place::At({0.5f, anchorY}, {0, 0}, {1000, 220}), "Up<color=#FFC83D>bounce</color>",
                  170.0f, palette::kText, engine::TextAlignment::MiddleCenter, true);
    // Shares the title's anchor and sits 150 units lower, so the two move together.
    kit::MakeText(canvas, "Tagline", Place::At({0.5f, anchorY}, {0, -150}, {1000, 90}), "bounce your way to the top",
                  50.0f, palette::kTextMuted);
}

}  // namespace game
