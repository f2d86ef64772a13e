/*
 * Draws the pictures of the game world, from the player, platforms and hazards to the walls, skies
 * and small effects, out of simple shapes in world units. Each getter builds its picture on the
 * first call, keeps it in a static local and returns that same shared pointer afterwards. Within a
 * picture the order of calls is the layering: outlines and dark bases come first, faces and
 * highlights later, so moving a line changes what is covered. The helpers at the top add their
 * shapes to the caller's builder, and many positions are worked out from the picture's size, so
 * the two must change together.
 */
#include "game/look/Sprites.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/look/Palette.h"
#include "game/look/SpriteBuilder.h"

namespace game::sprites {

using engine::Color;
using engine::Vector2;
using namespace game::palette;

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// One outlined spike: a dark tooth with a red one inside, its base centred on `base`, pointing
// along the unit vector `direction`. Shape, not only colour, says "deadly".
void OutlinedSpike(SpriteBuilder& b, Vector2 base, Vector2 direction, float width, float length, float outline) {
    // A Triangle points towards +y before turning, hence the 90 degrees taken off: up (0, 1) gives
    // 0 and right (1, 0) gives -90.
    const float degrees = std::atan2(direction.y, direction.x) * engine::kRad2Deg - 90.0f;
    // Shapes are placed by their centre, so half the length along `direction` puts the base on
    // `base`.
    b.Triangle(base + direction * (length * 0.5f), {width, length}, kDangerDeep, degrees);
    // The red tooth stands on the same base line, so the dark rim shows at the sides and tip only.
    // With width 0.2, length 0.14 and outline 0.018 it becomes 0.1004 long and about 0.125 wide.
    // The length must exceed 2.2 outlines, or the size turns negative.
    const float innerLength = length - outline * 2.2f;
    const float innerWidth = width * innerLength / length - outline;
    b.Triangle(base + direction * (innerLength * 0.5f), {innerWidth, innerLength}, kDanger, degrees);
}

// A zigzag of round-ended strokes through the points.
void Zigzag(SpriteBuilder& b, const std::vector<Vector2>& points, float width, Color color) {
    // Testing i + 1 rather than size() - 1 keeps an empty list from wrapping round; no points or a
    // single one draw nothing. The round ends of neighbouring strokes overlap and fill the
    // corners.
    for (size_t i = 0; i + 1 < points.size(); ++i) b.Pill(points[i], points[i + 1], width, color);
}

// The two bouncing platforms share a build: outline, dark base, bright face, top highlight.
struct PlatformColors {
    // Callers fill these by position, so reordering the fields would swap colours without a
    // compile error.
    Color deep, dark, face, light;
};

// Draws the three nested slabs; the callers add their own highlights on top. The dark base and the
// face share a top edge, h / 2 - 0.045, but the face is 0.1 shorter, so the base shows as a
// thicker band underneath and gives the platform depth. At h = 0.45 both tops are at 0.18, while
// the bottoms are at -0.2 and -0.1.
void Platform(SpriteBuilder& b, Vector2 size, const PlatformColors& c) {
    const float w = size.x, h = size.y;
    b.Round({0.0f, 0.0f}, size, 0.17f, c.deep);
    b.Round({0.0f, -0.01f}, {w - 0.06f, h - 0.07f}, 0.15f, c.dark);
    b.Round({0.0f, 0.04f}, {w - 0.06f, h - 0.17f}, 0.13f, c.face);
}

// Deterministic scatter for backdrop stars (the same sky every run).
struct Scatter {
    uint32_t state;
    float Next() {
        // A linear congruential step; unsigned overflow wraps modulo 2^32 by definition, so a seed
        // gives the same sequence on any platform.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The remaining 24 fit a
        // float exactly, so the result is at least 0 and below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // Takes one step of the sequence per call, so adding or removing a call changes the values
    // that follow it.
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Written for a picture 16 units tall: sixteen bands one unit apart, centred from y = 7.5 down to
// -7.5. Dividing by kBands - 1 makes the first band exactly `top` and the last exactly `bottom`.
void SkyBands(SpriteBuilder& b, Color top, Color bottom) {
    constexpr int kBands = 16;
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kBands - 1);
        // Bands overlap a hair so no seam of clear colour shows between them.
        b.Rect({0.0f, 7.5f - static_cast<float>(i)}, {9.0f, 1.04f}, Color::Lerp(top, bottom, t));
    }
}

void SkyStars(SpriteBuilder& b, uint32_t seed, int count, float lowestY, Color color) {
    Scatter s{seed};
    for (int i = 0; i < count; ++i) {
        // Braces evaluate their items left to right, so x takes its number before y whatever the
        // compiler; function arguments would not promise that order.
        const Vector2 at{s.Range(-4.3f, 4.3f), s.Range(lowestY, 7.8f)};
        const float alpha = s.Range(0.35f, 1.0f);
        // Indices 0, 7, 14 and so on become four-pointed stars, the others dots: 7 of 46 in
        // Background, 5 of 30 in BackgroundAlt.
        if (i % 7 == 0) {
            // The random alpha scales the colour's own, so a translucent `color` stays at least
            // that faint.
            b.Star(at, s.Range(0.1f, 0.16f), 4, 0.28f, color.WithAlpha(color.a * alpha));
        } else {
            b.Circle(at, s.Range(0.022f, 0.055f), color.WithAlpha(color.a * alpha));
        }
    }
}

}  // namespace

SpritePtr PlayerBody() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("PlayerBody", {0.6f, 0.6f});
        b.Circle({0.0f, 0.0f}, 0.3f, kBodyOutline);
        // Leaves an outline 0.3 - 0.262 = 0.038 wide.
        b.Circle({0.0f, 0.0f}, 0.262f, kBodyShade);
        // Raised so that its top meets the shade's top near 0.262 while its bottom stops at
        // -0.215, leaving a crescent of shade about 0.047 deep below.
        b.Ellipse({0.0f, 0.024f}, {0.5f, 0.478f}, kBodyCream);
        b.Ellipse({-0.13f, 0.15f}, {0.11f, 0.06f}, kWhite, 35.0f);
        for (const float side : {-1.0f, 1.0f}) {
            const Vector2 eye{side * 0.092f, 0.045f};
            b.Ellipse(eye, {0.158f, 0.182f}, kBodyOutline.WithAlpha(0.7f));
            b.Ellipse(eye, {0.134f, 0.158f}, kWhite);
            // The pupil's shift is not multiplied by `side`, unlike the eye's position, so both
            // eyes look the same way instead of crossing.
            b.Circle(eye + Vector2{0.014f, -0.016f}, 0.05f, kInk);
            b.Circle(eye + Vector2{0.03f, 0.008f}, 0.018f, kWhite);
            b.Ellipse({side * 0.175f, -0.07f}, {0.09f, 0.055f}, kCheek);
        }
        // Angles 180 to 360 take the lower half of the ellipse, so the flat chord is the upper
        // lip. The smaller segment after it ends at y = -0.126, inside the mouth's -0.132.
        b.Segment({0.0f, -0.082f}, {0.06f, 0.05f}, 180.0f, 360.0f, kInk);
        b.Segment({0.0f, -0.108f}, {0.03f, 0.018f}, 180.0f, 360.0f, kCheek);
        return b.Build();
    }();
    return sprite;
}

SpritePtr BounceAzure() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("BounceAzure", {1.6f, 0.45f});
        // The size repeats the builder's, so the outline fills the picture to its edges; keep the
        // two equal.
        Platform(b, {1.6f, 0.45f}, {kBlueDeep, kBlueDark, kBlue, kBlueLight});
        // The bar ends at x = 0.59 and the dot after it starts at 0.64, which makes a broken
        // glint.
        b.Round({-0.04f, 0.135f}, {1.26f, 0.055f}, 0.03f, kBlueLight);
        b.Circle({0.67f, 0.135f}, 0.03f, kBlueLight);
        // Two little up-chevrons on the face: "this one bounces you up".
        for (const float x : {-0.45f, 0.45f}) {
            Zigzag(b, {{x - 0.075f, -0.1f}, {x, -0.035f}, {x + 0.075f, -0.1f}}, 0.04f, kBlueLight.WithAlpha(0.75f));
        }
        return b.Build();
    }();
    return sprite;
}

SpritePtr BounceGreen() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("BounceGreen", {1.2f, 0.45f});
        Platform(b, {1.2f, 0.45f}, {kGoDeep, kGoDark, kGo, kGoLight});
        // Leaf-shaped highlights along the top, one with a vein.
        b.Ellipse({-0.25f, 0.13f}, {0.46f, 0.075f}, kGoLight, 4.0f);
        b.Ellipse({0.22f, 0.135f}, {0.36f, 0.065f}, kGoLight, -5.0f);
        // Rises 0.022 over 0.32, about 4 degrees, to follow the tilt of the first leaf.
        b.Line({-0.42f, 0.118f}, {-0.1f, 0.14f}, 0.012f, kGo);
        b.Ellipse({0.45f, 0.02f}, {0.16f, 0.07f}, kGoLight.WithAlpha(0.55f), 35.0f);
        b.Ellipse({0.36f, -0.06f}, {0.12f, 0.05f}, kGoLight.WithAlpha(0.4f), -25.0f);
        return b.Build();
    }();
    return sprite;
}

SpritePtr DestroyRect() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("DestroyRect", {1.6f, 0.45f});
        constexpr int kTeeth = 8;
        // Eight teeth fill the width exactly: 1.6 / 8 = 0.2 each, centred from x = -0.7 to 0.7.
        constexpr float kTooth = 1.6f / kTeeth;
        for (int i = 0; i < kTeeth; ++i) {
            const float x = -0.8f + kTooth * (static_cast<float>(i) + 0.5f);
            // The tip ends at 0.085 + 0.14 = 0.225, the picture's upper edge. The base lies 0.015
            // inside the bar, which is drawn afterwards and hides it.
            OutlinedSpike(b, {x, 0.085f}, {0.0f, 1.0f}, kTooth, 0.14f, 0.018f);
            OutlinedSpike(b, {x, -0.085f}, {0.0f, -1.0f}, kTooth, 0.14f, 0.018f);
        }
        b.Round({0.0f, 0.0f}, {1.6f, 0.2f}, 0.06f, kDangerDeep);
        b.Round({0.0f, 0.0f}, {1.53f, 0.13f}, 0.035f, kDanger);
        // Hazard stripes: a second, colour-free cue.
        for (int k = 0; k < 9; ++k) {
            // Stripes 0.07 wide repeat every 0.17 and lean 0.06 to the right over the 0.13 height
            // of the red face.
            const float x0 = -0.7f + 0.17f * static_cast<float>(k);
            b.Polygon({{x0, -0.065f}, {x0 + 0.07f, -0.065f}, {x0 + 0.13f, 0.065f}, {x0 + 0.06f, 0.065f}}, kDangerDark);
        }
        b.Rect({0.0f, 0.052f}, {1.5f, 0.02f}, kWhite.WithAlpha(0.18f));
        return b.Build();
    }();
    return sprite;
}

SpritePtr DestroyCircle() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("DestroyCircle", {0.8f, 0.8f});
        b.Star({0.0f, 0.0f}, 0.4f, 12, 0.66f, kDangerDeep);
        // A higher inner ratio than the star behind keeps the notches from getting too deep: they
        // lie at 0.35 * 0.7 = 0.245 against 0.4 * 0.66 = 0.264, so the dark edge is 0.05 wide at
        // the tips and about 0.02 between them.
        b.Star({0.0f, 0.0f}, 0.35f, 12, 0.7f, kDanger);
        b.Circle({0.0f, 0.0f}, 0.25f, kDangerDeep);
        b.Circle({0.0f, 0.0f}, 0.215f, kDanger);
        b.Ellipse({-0.08f, 0.11f}, {0.1f, 0.06f}, kWhite.WithAlpha(0.45f), 30.0f);
        // A frown: slanted brows over small eyes.
        for (const float side : {-1.0f, 1.0f}) {
            b.Ellipse({side * 0.075f, -0.02f}, {0.06f, 0.085f}, kDangerDeep);
            // The inner end is lower than the outer one (0.045 against 0.085) on both sides, which
            // makes the look angry; swapping them would make it sad.
            b.Pill({side * 0.14f, 0.085f}, {side * 0.04f, 0.045f}, 0.035f, kDangerDeep);
        }
        b.Pill({-0.05f, -0.12f}, {0.05f, -0.12f}, 0.03f, kDangerDeep);
        return b.Build();
    }();
    return sprite;
}

SpritePtr FallBlock() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("FallBlock", {1.6f, 0.45f});
        // Every corner chipped, each differently: a silhouette unlike the smooth platforms.
        const std::vector<Vector2> outline{{-0.8f, -0.12f}, {-0.72f, -0.225f}, {0.6f, -0.225f},  {0.8f, -0.09f},
                                           {0.8f, 0.14f},   {0.7f, 0.225f},    {-0.58f, 0.225f}, {-0.8f, 0.07f}};
        b.Polygon(outline, kAmberCrack);
        // Both inner layers derive from `outline`, so a changed chip carries through, as long as
        // the shape stays convex.
        b.Polygon(SpriteBuilder::Inset(outline, 0.035f), kAmberDark);
        std::vector<Vector2> face = SpriteBuilder::Inset(outline, 0.07f);
        // Raising the face by half its inset puts its top at 0.225 - 0.07 + 0.035 = 0.19, level
        // with the dark layer's, and leaves 0.07 of dark below it: the same depth cue as in
        // Platform.
        for (Vector2& p : face) p.y += 0.035f;
        b.Polygon(face, kAmber);
        b.Round({-0.06f, 0.15f}, {1.0f, 0.04f}, 0.02f, kAmberLight);
        Zigzag(b, {{-0.26f, 0.19f}, {-0.18f, 0.08f}, {-0.28f, -0.01f}, {-0.2f, -0.12f}}, 0.028f, kAmberCrack);
        Zigzag(b, {{0.34f, 0.19f}, {0.42f, 0.06f}, {0.33f, -0.05f}}, 0.028f, kAmberCrack);
        // Starts at the middle point of the crack before it, so it reads as a thinner fork; move
        // both together.
        Zigzag(b, {{0.42f, 0.06f}, {0.54f, 0.01f}}, 0.022f, kAmberCrack);
        Zigzag(b, {{0.04f, -0.19f}, {0.1f, -0.1f}, {0.06f, -0.04f}}, 0.022f, kAmberCrack);
        return b.Build();
    }();
    return sprite;
}

SpritePtr RopeLineSprite() {
    static const SpritePtr sprite = [] {
        // Stretched along x to the rope's length: only full-width bands and thin end caps.
        SpriteBuilder b("RopeLineSprite", {1.0f, 0.06f});
        b.Rect({0.0f, 0.0f}, {1.0f, 0.06f}, kRopeDark);
        // Set slightly above the middle, leaving 0.007 of dark above and 0.021 below for a rounded
        // look.
        b.Rect({0.0f, 0.007f}, {1.0f, 0.032f}, kRope);
        // Each cap takes 3 percent of the length, so it widens with the rope: 0.09 on a rope 3
        // units long.
        b.Rect({-0.485f, 0.0f}, {0.03f, 0.12f}, kMetalLight);
        b.Rect({0.485f, 0.0f}, {0.03f, 0.12f}, kMetalLight);
        return b.Build();
    }();
    return sprite;
}

SpritePtr RopeCircleRing() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("RopeCircleRing", {2.0f, 2.0f});
        // The line spans radii 0.965 to 0.985, and the dots sit on its middle, 0.975. A dot
        // reaches 0.975 + 0.024 = 0.999, just inside the picture's half size of 1.
        b.Ring({0.0f, 0.0f}, 0.985f, 0.02f, kRope.WithAlpha(0.14f));
        constexpr int kDots = 36;
        for (int i = 0; i < kDots; ++i) {
            // 36 dots put one every 10 degrees; the last is at 350, so none doubles the first.
            const float a = 2.0f * engine::kPi * static_cast<float>(i) / kDots;
            b.Circle({0.975f * std::cos(a), 0.975f * std::sin(a)}, 0.024f, kRope.WithAlpha(0.42f));
        }
        return b.Build();
    }();
    return sprite;
}

SpritePtr CircleCenterHub() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("CircleCenterHub", {0.32f, 0.32f});
        b.Circle({0.0f, 0.0f}, 0.16f, kMetalDark);
        b.Circle({0.0f, 0.0f}, 0.128f, kMetal);
        // The highlight sits up and to the left, as on the player, the turret and the star, so the
        // light seems to come from one side.
        b.Circle({-0.03f, 0.03f}, 0.06f, kMetalLight);
        b.Circle({0.0f, 0.0f}, 0.035f, kMetalDark);
        return b.Build();
    }();
    return sprite;
}

SpritePtr Turret() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("Turret", {0.9f, 0.6f});
        b.Round({-0.17f, -0.22f}, {0.6f, 0.16f}, 0.05f, kMetalDark);
        b.Round({-0.17f, -0.215f}, {0.53f, 0.1f}, 0.03f, kMetal);
        // Barrel along +x, the firing direction.
        b.Round({0.15f, 0.0f}, {0.54f, 0.2f}, 0.05f, kMetalDark);
        b.Round({0.15f, 0.0f}, {0.5f, 0.14f}, 0.04f, kMetal);
        b.Rect({0.15f, 0.04f}, {0.46f, 0.03f}, kMetalLight);
        // As tall as the barrel's lighter face, 0.14, so the dark outline stays unbroken above and
        // below the band.
        b.Rect({0.2f, 0.0f}, {0.07f, 0.14f}, kDanger);
        // The muzzle ends at 0.39 + 0.06 = 0.45, the picture's right edge.
        b.Round({0.39f, 0.0f}, {0.12f, 0.28f}, 0.04f, kMetalDark);
        b.Round({0.39f, 0.0f}, {0.07f, 0.22f}, 0.03f, kMetal);
        // The dome comes after the barrel and covers its rear end, which starts at x = -0.12.
        b.Circle({-0.17f, -0.02f}, 0.24f, kMetalDark);
        b.Circle({-0.17f, -0.02f}, 0.205f, kMetal);
        b.Ellipse({-0.24f, 0.08f}, {0.14f, 0.07f}, kMetalLight, 25.0f);
        b.Circle({-0.15f, -0.03f}, 0.075f, kDangerDeep);
        b.Circle({-0.15f, -0.03f}, 0.055f, kDanger);
        b.Circle({-0.165f, -0.015f}, 0.018f, kWhite.WithAlpha(0.8f));
        return b.Build();
    }();
    return sprite;
}

SpritePtr TurretBullet() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("TurretBullet", {0.25f, 0.25f});
        b.Circle({0.0f, 0.0f}, 0.125f, kHot.WithAlpha(0.3f));
        b.Star({0.0f, 0.0f}, 0.112f, 8, 0.72f, kDangerDeep);
        // Smaller than the star's notches at 0.112 * 0.72, about 0.081, so a dark rim remains all
        // the way round.
        b.Circle({0.0f, 0.0f}, 0.068f, kHot);
        b.Circle({0.0f, 0.0f}, 0.04f, kAccent);
        b.Circle({-0.018f, 0.018f}, 0.016f, kWhite);
        return b.Build();
    }();
    return sprite;
}

SpritePtr Star() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("Star", {0.55f, 0.55f});
        // A faint stepped glow: strong warm yellow over the blue night would mix to a muddy grey.
        for (const float r : {0.275f, 0.235f, 0.195f}) b.Circle({0.0f, 0.0f}, r, kAccent.WithAlpha(0.075f));
        // The same nested gold stars and glint as GoldStar among the icons, so the two read as the
        // same thing; a change of look belongs in both.
        b.Star({0.0f, -0.01f}, 0.26f, 5, 0.5f, kAccentDark);
        b.Star({0.0f, -0.01f}, 0.222f, 5, 0.5f, kAccent);
        b.Star({0.0f, -0.005f}, 0.115f, 5, 0.5f, kAccentLight);
        b.Circle({-0.065f, 0.07f}, 0.024f, kWhite.WithAlpha(0.85f));
        return b.Build();
    }();
    return sprite;
}

SpritePtr WinRope() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("WinRope", {2.4f, 0.3f});
        // The posts come before the banner, so its ends at x = -1.1 and 1.1 overlap them slightly
        // and leave no gap.
        for (const float x : {-1.14f, 1.14f}) {
            b.Round({x, -0.03f}, {0.09f, 0.24f}, 0.04f, kVioletDark);
            b.Circle({x, 0.085f}, 0.06f, kAccentDark);
            b.Circle({x, 0.085f}, 0.042f, kAccent);
        }
        // A chequered banner: the finish line everyone knows.
        b.Round({0.0f, 0.0f}, {2.2f, 0.2f}, 0.05f, kVioletDark);
        constexpr int kColumns = 18;
        // Eighteen columns share 2.1 units, about 0.117 each, leaving 0.05 of the violet border at
        // either end.
        constexpr float kCell = 2.1f / kColumns;
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < 2; ++row) {
                // Column plus row alternates in both directions, so neighbouring cells differ. The
                // two rows, centred at 0.036 above and below zero and 0.072 tall, meet exactly at
                // y = 0.
                const Color color = (column + row) % 2 == 0 ? kAccent : kViolet;
                b.Rect({-1.05f + kCell * (static_cast<float>(column) + 0.5f), (row == 0 ? 1.0f : -1.0f) * 0.036f},
                       {kCell, 0.072f}, color);
            }
        }
        b.Rect({0.0f, 0.062f}, {2.1f, 0.014f}, kWhite.WithAlpha(0.3f));
        return b.Build();
    }();
    return sprite;
}

SpritePtr WallPiece() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("WallPiece", {0.5f, 2.0f});
        // Stone from the outer edge to the danger strip; rows of 0.25 repeat exactly per piece.
        b.Rect({-0.09f, 0.0f}, {0.32f, 2.0f}, kStoneMortar);
        constexpr int kRows = 8;
        constexpr float kRow = 2.0f / kRows, kGap = 0.035f;
        for (int row = 0; row < kRows; ++row) {
            // Rows are centred from -0.875 to 0.875, and half a mortar gap (0.0175) is left at the
            // top and bottom, so stacked pieces meet with one full gap.
            const float y = -1.0f + kRow * (static_cast<float>(row) + 0.5f);
            // Shifts the upright joint from row to row. The even number of rows lets the
            // alternation continue into the next piece.
            const float split = row % 2 == 0 ? -0.08f : -0.16f;
            // An even row gives bricks from -0.25 to -0.08 and from -0.045 to 0.07; an odd one
            // from -0.25 to -0.16 and from -0.125 to 0.07.
            for (const auto& [left, right] : {std::pair{-0.25f, split}, std::pair{split + kGap, 0.07f}}) {
                b.Rect({(left + right) * 0.5f, y}, {right - left, kRow - kGap}, kStone);
                // A strip of light 0.03 tall, lowered by half its height so that it ends at the
                // brick's top edge.
                b.Rect({(left + right) * 0.5f, y + (kRow - kGap) * 0.5f - 0.015f}, {right - left, 0.03f}, kStoneLight);
            }
        }
        // Starts at x = 0.06 and covers the bricks' straight ends at 0.07.
        b.Rect({0.085f, 0.0f}, {0.05f, 2.0f}, kDangerDeep);
        b.Rect({0.086f, 0.0f}, {0.022f, 2.0f}, kHot);
        constexpr int kTeeth = 8;
        for (int i = 0; i < kTeeth; ++i) {
            const float y = -1.0f + (2.0f / kTeeth) * (static_cast<float>(i) + 0.5f);
            // The teeth point towards +x and end at 0.105 + 0.145 = 0.25, the picture's edge, so
            // that is the deadly side of the piece.
            OutlinedSpike(b, {0.105f, y}, {1.0f, 0.0f}, 2.0f / kTeeth, 0.145f, 0.016f);
        }
        return b.Build();
    }();
    return sprite;
}

SpritePtr BottomWall() {
    static const SpritePtr sprite = [] {
        // Stretched about nine times along x: many narrow teeth and bubbles that widen into shape.
        SpriteBuilder b("BottomWall", {1.0f, 0.4f});
        constexpr int kTeeth = 24;
        constexpr float kTooth = 1.0f / kTeeth;
        // Shifted by half a tooth, so its tips show in the gaps of the row in front. Both dark
        // rows peak at y = 0.16.
        b.Spikes({kTooth * 0.5f, 0.06f}, {1.0f, 0.2f}, kTeeth, kDangerDeep);
        b.Spikes({0.0f, 0.04f}, {1.0f, 0.24f}, kTeeth, kDangerDeep);
        // Peaks at 0.125, leaving 0.035 of dark above the red tips.
        b.Spikes({0.0f, 0.03f}, {1.0f - kTooth * 0.3f, 0.19f}, kTeeth, kDanger);
        // Drawn over the teeth to hide their bases, the lowest of which is at y = -0.08.
        b.Rect({0.0f, -0.11f}, {1.0f, 0.18f}, kDangerDark);
        b.Rect({0.0f, -0.045f}, {1.0f, 0.05f}, kHot);
        b.Rect({0.0f, -0.032f}, {1.0f, 0.014f}, kAccent);
        Scatter s{7u};
        for (int i = 0; i < 16; ++i) {
            const float r = s.Range(0.012f, 0.028f);
            // The width is divided by the ninefold stretch: for r = 0.018 it is 0.004 by 0.036
            // here and about 0.036 by 0.036 on screen. The largest bubble at the lowest spot
            // reaches -0.198, still above the bottom edge at -0.2.
            b.Ellipse({s.Range(-0.48f, 0.48f), s.Range(-0.17f, -0.08f)}, {r * 2.0f / 9.0f, r * 2.0f},
                      kHot.WithAlpha(s.Range(0.5f, 0.9f)));
        }
        return b.Build();
    }();
    return sprite;
}

SpritePtr Background() {
    static const SpritePtr sprite = [] {
        // SkyBands and SkyStars have this 9 by 16 size built into their numbers, so it cannot
        // change alone.
        SpriteBuilder b("Background", {9.0f, 16.0f});
        SkyBands(b, kSkyTop, kSkyBottom);
        b.Circle({-3.1f, -4.2f}, 2.4f, kPlanet.WithAlpha(0.08f));
        b.Circle({-2.7f, -3.8f}, 1.7f, kPlanet.WithAlpha(0.06f));
        b.Circle({2.4f, 4.0f}, 1.2f, kPlanet.WithAlpha(0.3f));
        b.Circle({2.1f, 4.35f}, 0.8f, kBlueLight.WithAlpha(0.07f));
        // Wider than the planet's diameter of 2.4 and drawn after it, so the ring sticks out on
        // both sides and crosses in front.
        b.EllipseRing({2.4f, 4.0f}, {3.6f, 0.8f}, 0.09f, kTextMuted.WithAlpha(0.22f), -14.0f);
        b.Circle({-2.9f, 6.3f}, 0.32f, kSkyStar.WithAlpha(0.3f));
        b.Circle({-2.8f, 6.38f}, 0.24f, kSkyStar.WithAlpha(0.18f));
        // The seed fixes the layout; another value or count gives a different sky.
        SkyStars(b, 20250611u, 46, -7.8f, kSkyStar);
        return b.Build();
    }();
    return sprite;
}

SpritePtr BackgroundAlt() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("BackgroundAlt", {9.0f, 16.0f});
        SkyBands(b, kDuskHigh, kDuskLow);
        // Three translucent discs on one centre add up towards the middle, which gives a stepped
        // glow without a gradient.
        b.Circle({1.6f, -4.6f}, 2.6f, kDuskSun.WithAlpha(0.07f));
        b.Circle({1.6f, -4.6f}, 1.8f, kDuskSun.WithAlpha(0.1f));
        b.Circle({1.6f, -4.6f}, 1.2f, kDuskSun.WithAlpha(0.16f));
        // Upper halves of ellipses centred on the bottom edge, y = -8, make the hills. They run
        // past the sides of the picture, so no hill ends in view there.
        b.Segment({-2.6f, -8.0f}, {3.8f, 1.5f}, 0.0f, 180.0f, kDuskHigh.WithAlpha(0.55f));
        b.Segment({2.8f, -8.0f}, {3.4f, 1.0f}, 0.0f, 180.0f, kDuskHigh.WithAlpha(0.75f));
        b.Circle({-2.6f, 5.2f}, 0.9f, kViolet.WithAlpha(0.16f));
        // Stars stay above y = -1.5, clear of the glow, whose top is at -4.6 + 2.6 = -2.
        SkyStars(b, 77031u, 30, -1.5f, kSkyStar);
        return b.Build();
    }();
    return sprite;
}

SpritePtr Particle() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("Particle", {0.2f, 0.2f});
        // White, so multiplying it by a tint gives the tint itself.
        b.Circle({0.0f, 0.0f}, 0.1f, kWhite.WithAlpha(0.3f));
        b.Circle({0.0f, 0.0f}, 0.065f, kWhite);
        return b.Build();
    }();
    return sprite;
}

SpritePtr Burst() {
    static const SpritePtr sprite = [] {
        SpriteBuilder b("Burst", {0.3f, 0.3f});
        // Four tips are 90 degrees apart, so a 45 degree turn puts this shorter, fainter star
        // between the rays of the next one, for eight rays in all.
        b.Star({0.0f, 0.0f}, 0.1f, 4, 0.35f, kWhite.WithAlpha(0.55f), 45.0f);
        b.Star({0.0f, 0.0f}, 0.15f, 4, 0.25f, kWhite);
        b.Circle({0.0f, 0.0f}, 0.035f, kAccentLight);
        return b.Build();
    }();
    return sprite;
}

}  // namespace game::sprites
