// The UI icons declared in Sprites.h: 1 x 1 pictures, white on their buttons (so grey-outs and
// tints read) with a soft drop shadow, except the golden ones.
#include <vector>

#include "game/look/IconDrawing.h"
#include "game/look/Palette.h"
#include "game/look/SpriteBuilder.h"
#include "game/look/Sprites.h"

namespace game::sprites {

using engine::Color;
using engine::Vector2;
using namespace game::palette;

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vector2 kShadowOffset{0.0f, -0.035f};

}  // namespace

// Runs the drawing twice into one picture: first as a shadow shifted 0.035 down, then in its own
// colours with the shift set back to zero. The shadow has to come first, because later shapes
// cover earlier ones.
SpritePtr MakeIcon(const char* name, const IconDrawing& draw) {
    SpriteBuilder b(name, {1.0f, 1.0f});
    b.Offset(kShadowOffset);
    draw(b, true);
    b.Offset({0.0f, 0.0f});
    draw(b, false);
    return b.Build();
}

// Turns any colour into the one shadow colour during the shadow pass, so a drawing can make the
// same calls in both passes.
Color Ink(bool shadow, Color color) {
    return shadow ? kIconShadow : color;
}

namespace {

// `direction` is 1 or -1 and mirrors x: for 1 both strokes start at x = -0.13 and meet at 0.13.
// Their round ends overlap at the shared tip, which closes the corner.
void Chevron(SpriteBuilder& b, bool shadow, float direction) {
    const Vector2 tip{direction * 0.13f, 0.0f};
    b.Pill({-direction * 0.13f, 0.29f}, tip, 0.21f, Ink(shadow));
    b.Pill(tip, {-direction * 0.13f, -0.29f}, 0.21f, Ink(shadow));
}

// The beam runs from the left stem's outer edge (-0.075 - 0.035 = -0.11) to the right stem's
// (0.285 + 0.035 = 0.32) and covers both stem tops, so moving a stem means moving the beam too.
void Notes(SpriteBuilder& b, bool shadow) {
    const Color c = Ink(shadow);
    b.Ellipse({-0.17f, -0.25f}, {0.26f, 0.19f}, c, 20.0f);
    b.Ellipse({0.19f, -0.18f}, {0.26f, 0.19f}, c, 20.0f);
    b.Rect({-0.075f, 0.01f}, {0.07f, 0.52f}, c);
    b.Rect({0.285f, 0.08f}, {0.07f, 0.52f}, c);
    b.Polygon({{-0.11f, 0.17f}, {0.32f, 0.24f}, {0.32f, 0.36f}, {-0.11f, 0.29f}}, c);
}

// `x` slides the whole speaker sideways. The cone starts at x - 0.2, inside the box that ends at x
// - 0.165, so the box's rounded right corners stay hidden.
void Speaker(SpriteBuilder& b, bool shadow, float x) {
    const Color c = Ink(shadow);
    b.Round({x - 0.25f, 0.0f}, {0.17f, 0.25f}, 0.035f, c);
    b.Polygon({{x - 0.2f, -0.125f}, {x + 0.01f, -0.28f}, {x + 0.01f, 0.28f}, {x - 0.2f, 0.125f}}, c);
}

// The shadow needs only the largest star, since the smaller layers lie within its outline.
void GoldStar(SpriteBuilder& b, bool shadow) {
    b.Star({0.0f, -0.04f}, 0.47f, 5, 0.5f, Ink(shadow, kAccentDark));
    if (shadow) return;
    b.Star({0.0f, -0.04f}, 0.395f, 5, 0.5f, kAccent);
    b.Star({0.0f, -0.035f}, 0.2f, 5, 0.5f, kAccentLight);
    b.Circle({-0.12f, 0.1f}, 0.04f, kWhite.WithAlpha(0.85f));
}

}  // namespace

// The picture is built on the first call and kept in a static local; later calls return the same
// shared pointer. The other icon getters work the same way.
SpritePtr IconArrowLeft() {
    static const SpritePtr sprite = MakeIcon("IconArrowLeft", [](SpriteBuilder& b, bool s) { Chevron(b, s, -1.0f); });
    return sprite;
}

SpritePtr IconArrowRight() {
    static const SpritePtr sprite = MakeIcon("IconArrowRight", [](SpriteBuilder& b, bool s) { Chevron(b, s, 1.0f); });
    return sprite;
}

SpritePtr IconPause() {
    static const SpritePtr sprite = MakeIcon("IconPause", [](SpriteBuilder& b, bool s) {
        b.Round({-0.14f, 0.0f}, {0.2f, 0.62f}, 0.08f, Ink(s));
        b.Round({0.14f, 0.0f}, {0.2f, 0.62f}, 0.08f, Ink(s));
    });
    return sprite;
}

SpritePtr IconMusicOn() {
    static const SpritePtr sprite = MakeIcon("IconMusicOn", Notes);
    return sprite;
}

SpritePtr IconMusicOff() {
    static const SpritePtr sprite = MakeIcon("IconMusicOff", [](SpriteBuilder& b, bool s) {
        Notes(b, s);
        // A dark edge keeps the slash apart from the notes on any button colour.
        if (!s) b.Pill({-0.34f, 0.34f}, {0.34f, -0.34f}, 0.2f, kInk.WithAlpha(0.55f));
        // Half as wide as the dark stroke under it, which leaves 0.05 of edge on each side.
        b.Pill({-0.34f, 0.34f}, {0.34f, -0.34f}, 0.1f, Ink(s));
    });
    return sprite;
}

SpritePtr IconSoundOn() {
    static const SpritePtr sprite = MakeIcon("IconSoundOn", [](SpriteBuilder& b, bool s) {
        Speaker(b, s, -0.04f);
        // Both waves are centred on the cone's mouth, -0.04 + 0.01 = -0.03; move them along with
        // the speaker.
        b.Arc({-0.03f, 0.0f}, 0.16f, -45.0f, 45.0f, 0.07f, Ink(s));
        b.Arc({-0.03f, 0.0f}, 0.31f, -48.0f, 48.0f, 0.07f, Ink(s));
    });
    return sprite;
}

SpritePtr IconSoundOff() {
    static const SpritePtr sprite = MakeIcon("IconSoundOff", [](SpriteBuilder& b, bool s) {
        // Sits 0.04 further left than in IconSoundOn to make room for the cross.
        Speaker(b, s, -0.08f);
        b.Pill({0.09f, 0.13f}, {0.33f, -0.13f}, 0.09f, Ink(s));
        b.Pill({0.09f, -0.13f}, {0.33f, 0.13f}, 0.09f, Ink(s));
    });
    return sprite;
}

SpritePtr IconLock() {
    static const SpritePtr sprite = MakeIcon("IconLock", [](SpriteBuilder& b, bool s) {
        // Drawn before the body, which covers the ring below y = 0.12 and leaves only the bow
        // showing.
        b.Ring({0.0f, 0.14f}, 0.2f, 0.085f, Ink(s, kMetalLight));
        b.Round({0.0f, -0.11f}, {0.6f, 0.46f}, 0.09f, Ink(s, kAccentDark));
        if (s) return;
        b.Round({0.0f, -0.09f}, {0.52f, 0.37f}, 0.07f, kAccent);
        b.Rect({0.0f, 0.06f}, {0.44f, 0.03f}, kAccentLight);
        b.Circle({0.0f, -0.07f}, 0.06f, kInk);
        // The apex at y = -0.085 lies inside the circle above, so the two join into one keyhole.
        b.Triangle({0.0f, -0.16f}, {0.09f, 0.15f}, kInk);
    });
    return sprite;
}

SpritePtr IconStar() {
    static const SpritePtr sprite = MakeIcon("IconStar", GoldStar);
    return sprite;
}

SpritePtr IconStarEmpty() {
    static const SpritePtr sprite = MakeIcon("IconStarEmpty", [](SpriteBuilder& b, bool s) {
        // Same centre, radius and inner ratio as GoldStar's outer star, so swapping the two icons
        // does not move the outline.
        b.Star({0.0f, -0.04f}, 0.47f, 5, 0.5f, Ink(s, kIconGrey));
        if (!s) b.Star({0.0f, -0.04f}, 0.37f, 5, 0.5f, kMetalDark);
    });
    return sprite;
}

SpritePtr IconHome() {
    static const SpritePtr sprite = MakeIcon("IconHome", [](SpriteBuilder& b, bool s) {
        b.Rect({0.22f, 0.24f}, {0.1f, 0.2f}, Ink(s));
        b.Triangle({0.0f, 0.17f}, {0.86f, 0.42f}, Ink(s));
        // The walls reach up to y = 0.06, past the roof's base at -0.04, so no gap opens between
        // them.
        b.Rect({0.0f, -0.15f}, {0.56f, 0.42f}, Ink(s));
        if (!s) b.Round({0.0f, -0.24f}, {0.16f, 0.24f}, 0.05f, kInk.WithAlpha(0.45f));
    });
    return sprite;
}

SpritePtr IconReplay() {
    static const SpritePtr sprite = MakeIcon("IconReplay", [](SpriteBuilder& b, bool s) {
        // The ring stops short of the arrowhead so the turn reads as a motion.
        b.Arc({0.0f, -0.02f}, 0.28f, 95.0f, 390.0f, 0.11f, Ink(s));
        // The ring's own top: -0.02 + 0.28 = 0.26. The arc ends at 390 degrees, which is 30 on the
        // next turn, so the gap from 30 to 95 is left for the head.
        const Vector2 head{0.0f, 0.26f};
        b.Triangle(head + Vector2{0.06f, 0.0f}, {0.3f, 0.24f}, Ink(s), -90.0f);
    });
    return sprite;
}

SpritePtr IconNext() {
    static const SpritePtr sprite = MakeIcon("IconNext", [](SpriteBuilder& b, bool s) {
        // Turned to point right, so 0.5 is its length along x: it spans -0.32 to 0.18, just short
        // of the bar at 0.195.
        b.Triangle({-0.07f, 0.0f}, {0.58f, 0.5f}, Ink(s), -90.0f);
        b.Round({0.26f, 0.0f}, {0.13f, 0.58f}, 0.05f, Ink(s));
    });
    return sprite;
}

SpritePtr IconTrophy() {
    static const SpritePtr sprite = MakeIcon("IconTrophy", [](SpriteBuilder& b, bool s) {
        for (const float side : {-1.0f, 1.0f}) b.Ring({side * 0.26f, 0.12f}, 0.13f, 0.065f, Ink(s, kAccentDark));
        // The lower half of an ellipse makes the bowl; the rim drawn next hides its flat top, and
        // the bowl hides the inner parts of the handles.
        b.Segment({0.0f, 0.26f}, {0.29f, 0.38f}, 180.0f, 360.0f, Ink(s, kAccent));
        b.Round({0.0f, 0.27f}, {0.64f, 0.09f}, 0.03f, Ink(s, kAccentDark));
        b.Rect({0.0f, -0.2f}, {0.1f, 0.16f}, Ink(s, kAccentDark));
        b.Round({0.0f, -0.32f}, {0.42f, 0.11f}, 0.03f, Ink(s, kAccentDark));
        if (s) return;
        b.Round({-0.12f, 0.08f}, {0.06f, 0.22f}, 0.03f, kAccentLight);
        b.Star({0.04f, 0.07f}, 0.1f, 5, 0.5f, kAccentLight);
    });
    return sprite;
}

SpritePtr IconShield() {
    static const SpritePtr sprite = MakeIcon("IconShield", [](SpriteBuilder& b, bool s) {
        const std::vector<Vector2> outline{{0.0f, 0.42f},  {0.34f, 0.3f},   {0.3f, -0.06f},
                                           {0.0f, -0.42f}, {-0.3f, -0.06f}, {-0.34f, 0.3f}};
        b.Polygon(outline, Ink(s));
        if (s) return;
        // Derived from the same outline, so the white border stays 0.075 wide if the shield is
        // reshaped; the outline must stay convex for this.
        b.Polygon(SpriteBuilder::Inset(outline, 0.075f), kBlueDark);
        b.Pill({-0.13f, 0.0f}, {-0.03f, -0.1f}, 0.085f, kWhite);
        b.Pill({-0.03f, -0.1f}, {0.15f, 0.14f}, 0.085f, kWhite);
    });
    return sprite;
}

SpritePtr IconVideo() {
    static const SpritePtr sprite = MakeIcon("IconVideo", [](SpriteBuilder& b, bool s) {
        // The camera body, its lens funnel to the right, and two reels on top.
        b.Round({-0.1f, -0.08f}, {0.56f, 0.42f}, 0.08f, Ink(s));
        // The funnel's point at x = 0.14 is inside the body, which ends at 0.18, so the two read
        // as one piece.
        b.Polygon({{0.14f, -0.08f}, {0.4f, -0.26f}, {0.4f, 0.1f}}, Ink(s));
        b.Circle({-0.24f, 0.24f}, 0.11f, Ink(s));
        b.Circle({0.04f, 0.24f}, 0.11f, Ink(s));
    });
    return sprite;
}

}  // namespace game::sprites
