/*
 * Draws five UI icons from flat shapes, each through a function that adds them to a SpriteBuilder
 * in world units around the picture's middle, y up. MakeIcon runs that function, and a
 * function-local static keeps the result, so the first call builds the picture and later calls
 * share it. The flag `s` chooses the colour through Ink.
 */
#include "game/look/OnlineIcons.h"

#include "game/look/IconDrawing.h"
#include "game/look/Palette.h"
#include "game/look/SpriteBuilder.h"

namespace game::sprites {

using engine::Vector2;
using namespace game::palette;

SpritePtr IconDownload() {
    static const SpritePtr sprite = MakeIcon("IconDownload", [](SpriteBuilder& b, bool s) {
        b.Rect({0.0f, 0.14f}, {0.12f, 0.36f}, Ink(s));
        // Turned by 180 degrees, the apex points down. The head spans y -0.22 to 0.02 and the
        // shaft ends at -0.04, so they overlap without a gap.
        b.Triangle({0.0f, -0.1f}, {0.4f, 0.24f}, Ink(s), 180.0f);
        b.Round({0.0f, -0.33f}, {0.66f, 0.1f}, 0.04f, Ink(s));
        b.Round({-0.28f, -0.2f}, {0.1f, 0.34f}, 0.04f, Ink(s));
        b.Round({0.28f, -0.2f}, {0.1f, 0.34f}, 0.04f, Ink(s));
    });
    return sprite;
}

SpritePtr IconHide() {
    static const SpritePtr sprite = MakeIcon("IconHide", [](SpriteBuilder& b, bool s) {
        b.EllipseRing({0.0f, 0.0f}, {0.78f, 0.46f}, 0.09f, Ink(s));
        b.Circle({0.0f, 0.0f}, 0.13f, Ink(s));
        // A faint band 0.03 wider on each side than the stroke added after it; skipped when `s` is
        // set.
        if (!s) b.Pill({-0.3f, -0.3f}, {0.3f, 0.3f}, 0.15f, kInk.WithAlpha(0.35f));
        b.Pill({-0.3f, -0.3f}, {0.3f, 0.3f}, 0.09f, Ink(s));
    });
    return sprite;
}

SpritePtr IconGlobe() {
    static const SpritePtr sprite = MakeIcon("IconGlobe", [](SpriteBuilder& b, bool s) {
        b.Ring({0.0f, 0.0f}, 0.38f, 0.08f, Ink(s));
        // The height 0.76 is twice the ring's radius 0.38, so the ellipse meets the outline at top
        // and bottom.
        b.EllipseRing({0.0f, 0.0f}, {0.36f, 0.76f}, 0.07f, Ink(s));
        b.Rect({0.0f, 0.0f}, {0.7f, 0.07f}, Ink(s));
        b.Rect({0.0f, 0.19f}, {0.56f, 0.06f}, Ink(s));
        b.Rect({0.0f, -0.19f}, {0.56f, 0.06f}, Ink(s));
    });
    return sprite;
}

SpritePtr IconBlocks() {
    static const SpritePtr sprite = MakeIcon("IconBlocks", [](SpriteBuilder& b, bool s) {
        b.Round({-0.19f, -0.2f}, {0.34f, 0.34f}, 0.06f, Ink(s));
        b.Round({0.19f, -0.2f}, {0.34f, 0.34f}, 0.06f, Ink(s));
        b.Round({0.0f, 0.19f}, {0.34f, 0.34f}, 0.06f, Ink(s));
    });
    return sprite;
}

SpritePtr IconHeart() {
    static const SpritePtr sprite = MakeIcon("IconHeart", [](SpriteBuilder& b, bool s) {
        b.Circle({-0.17f, 0.1f}, 0.21f, Ink(s));
        b.Circle({0.17f, 0.1f}, 0.21f, Ink(s));
        // The flat top lies at y 0.13, inside both circles, and the tip at -0.37.
        b.Triangle({0.0f, -0.12f}, {0.74f, 0.5f}, Ink(s), 180.0f);
    });
    return sprite;
}

}  // namespace game::sprites
