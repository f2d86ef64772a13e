/*
 * Draws the editor's icons and its larger world pictures out of simple shapes, in code. Each
 * function builds its sprite on the first call and keeps it in a function-local static, so later
 * calls hand back the same shared picture. The icons pass a drawing lambda to MakeIcon, which runs
 * it once for the shadow and once for the icon itself. GuideMarker and EditorCover fill a
 * SpriteBuilder directly and have no shadow pass. Coordinates are measured from the middle of the
 * picture with y pointing up, and later shapes go over earlier ones.
 */
#include "game/look/EditorIcons.h"

#include <cmath>
#include <vector>

#include "game/look/IconDrawing.h"
#include "game/look/Palette.h"
#include "game/look/SpriteBuilder.h"

namespace game::sprites {

using engine::Color;
using engine::Vector2;
using namespace game::palette;

namespace {

// A turning arrow over the top: an arc from right to left with its head at one end, pointing down.
void TurnArrow(SpriteBuilder& b, bool shadow, float headSide) {
    const Vector2 c{0.0f, -0.08f};
    constexpr float kRadius = 0.25f;
    // The two spans mirror each other: 15 to 150 degrees with the head on the left, 30 to 165 with
    // it on the right. Each stops 30 degrees short of the head's side, where the triangle takes
    // over, so changing one pair means changing the other.
    b.Arc(c, kRadius, headSide < 0.0f ? 15.0f : 30.0f, headSide < 0.0f ? 150.0f : 165.0f, 0.11f, Ink(shadow));
    // headSide also scales the distance from the centre, so it has to be -1 or 1 for the head to
    // sit on the arc's circle.
    b.Triangle({c.x + headSide * kRadius, c.y - 0.02f}, {0.3f, 0.22f}, Ink(shadow), 180.0f);
}

// Splits the span into equal slots and centres one dash in each, filling 62 percent of it. From
// -0.38 to 0.38 with 4 dashes the slots are 0.19 wide and the centres fall at -0.285, -0.095,
// 0.095 and 0.285. The line therefore starts and ends with half a gap.
void Dashes(SpriteBuilder& b, float y, float from, float to, int count, float height, Color color) {
    const float step = (to - from) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = from + step * (static_cast<float>(i) + 0.5f);
        b.Round({x, y}, {step * 0.62f, height}, height * 0.45f, color);
    }
}

}  // namespace

SpritePtr IconPencil() {
    static const SpritePtr sprite = MakeIcon("IconPencil", [](SpriteBuilder& b, bool s) {
        // Unit vectors along the pencil and across it, at 45 degrees. Every point below is a
        // distance along one plus a distance along the other, so the whole pencil turns by
        // changing these two.
        const Vector2 dir{0.7071f, 0.7071f};
        const Vector2 across{-0.7071f, 0.7071f};
        const Vector2 tipBase = dir * -0.17f;
        b.Line(tipBase, dir * 0.2f, 0.2f, Ink(s));
        b.Polygon({tipBase + across * 0.1f, dir * -0.36f, tipBase - across * 0.1f}, Ink(s));
        b.Line(dir * 0.24f, dir * 0.34f, 0.2f, Ink(s));
        // The details below use kInk instead of Ink(s), so drawing them in the shadow pass would
        // put their own colour into the shadow.
        if (s) return;
        b.Line(dir * 0.2f, dir * 0.24f, 0.2f, kInk.WithAlpha(0.35f));  // the band under the eraser
        // The lead shares the tip's point and must stay narrower than the wood: at -0.28 the tip
        // is about 0.042 wide to each side, and the lead takes 0.038.
        b.Polygon({dir * -0.28f + across * 0.038f, dir * -0.36f, dir * -0.28f - across * 0.038f}, kInk.WithAlpha(0.6f));
    });
    return sprite;
}

SpritePtr IconTrash() {
    static const SpritePtr sprite = MakeIcon("IconTrash", [](SpriteBuilder& b, bool s) {
        b.Round({0.0f, 0.27f}, {0.62f, 0.09f}, 0.035f, Ink(s));
        b.Round({0.0f, 0.33f}, {0.2f, 0.09f}, 0.035f, Ink(s));
        // The bin starts at 0.19 while the lid ends at 0.225, which leaves a thin gap that sets
        // the lid apart.
        b.Polygon({{-0.25f, 0.19f}, {0.25f, 0.19f}, {0.2f, -0.38f}, {-0.2f, -0.38f}}, Ink(s));
        if (s) return;
        for (const float x : {-0.1f, 0.0f, 0.1f}) b.Round({x, -0.09f}, {0.045f, 0.36f}, 0.02f, kInk.WithAlpha(0.4f));
    });
    return sprite;
}

SpritePtr IconShare() {
    static const SpritePtr sprite = MakeIcon("IconShare", [](SpriteBuilder& b, bool s) {
        b.Rect({0.0f, 0.02f}, {0.12f, 0.4f}, Ink(s));
        // The head spans 0.15 to 0.39 and the shaft ends at 0.22, so they overlap and no seam
        // shows between them.
        b.Triangle({0.0f, 0.27f}, {0.4f, 0.24f}, Ink(s));
        b.Round({0.0f, -0.33f}, {0.66f, 0.1f}, 0.04f, Ink(s));
        b.Round({-0.28f, -0.2f}, {0.1f, 0.34f}, 0.04f, Ink(s));
        b.Round({0.28f, -0.2f}, {0.1f, 0.34f}, 0.04f, Ink(s));
    });
    return sprite;
}

SpritePtr IconUndo() {
    static const SpritePtr sprite = MakeIcon("IconUndo", [](SpriteBuilder& b, bool s) { TurnArrow(b, s, -1.0f); });
    return sprite;
}

SpritePtr IconRedo() {
    static const SpritePtr sprite = MakeIcon("IconRedo", [](SpriteBuilder& b, bool s) { TurnArrow(b, s, 1.0f); });
    return sprite;
}

SpritePtr IconGrid() {
    static const SpritePtr sprite = MakeIcon("IconGrid", [](SpriteBuilder& b, bool s) {
        b.Frame({0.0f, 0.0f}, {0.7f, 0.7f}, 0.08f, Ink(s));
        // A sixth of the frame's 0.7 side is about 0.117, so a line on each side of the middle
        // cuts the square into three equal cells each way.
        for (const float t : {-0.117f, 0.117f}) {
            b.Rect({t, 0.0f}, {0.06f, 0.66f}, Ink(s));
            b.Rect({0.0f, t}, {0.66f, 0.06f}, Ink(s));
        }
    });
    return sprite;
}

SpritePtr IconGuide() {
    static const SpritePtr sprite = MakeIcon("IconGuide", [](SpriteBuilder& b, bool s) {
        b.Round({0.0f, -0.31f}, {0.56f, 0.13f}, 0.06f, Ink(s));
        b.Rect({0.0f, -0.07f}, {0.07f, 0.28f}, Ink(s));
        b.Triangle({0.0f, 0.12f}, {0.26f, 0.18f}, Ink(s));
        // The dashes reach down to 0.26 and the arrow's point up to 0.21, so the arrow stops just
        // under the line.
        Dashes(b, 0.3f, -0.38f, 0.38f, 4, 0.08f, Ink(s));
    });
    return sprite;
}

SpritePtr IconMove() {
    static const SpritePtr sprite = MakeIcon("IconMove", [](SpriteBuilder& b, bool s) {
        b.Rect({0.0f, 0.0f}, {0.09f, 0.56f}, Ink(s));
        b.Rect({0.0f, 0.0f}, {0.56f, 0.09f}, Ink(s));
        for (int k = 0; k < 4; ++k) {
            const float a = static_cast<float>(k) * 90.0f;
            const float rad = a * engine::kPi / 180.0f;
            // Angles run counter-clockwise from up: k = 0 puts a head at (0, 0.31), and k = 1 at
            // (-0.31, 0), turned by 90 degrees to point left. The minus before the sine keeps
            // position and rotation in step.
            b.Triangle({-std::sin(rad) * 0.31f, std::cos(rad) * 0.31f}, {0.26f, 0.17f}, Ink(s), a);
        }
    });
    return sprite;
}

SpritePtr IconCheck() {
    static const SpritePtr sprite = MakeIcon("IconCheck", [](SpriteBuilder& b, bool s) {
        b.Pill({-0.27f, 0.0f}, {-0.08f, -0.2f}, 0.15f, Ink(s));
        // Starts where the first stroke ends, so the round ends of equal width merge into a clean
        // corner.
        b.Pill({-0.08f, -0.2f}, {0.28f, 0.22f}, 0.15f, Ink(s));
    });
    return sprite;
}

SpritePtr IconPlus() {
    static const SpritePtr sprite = MakeIcon("IconPlus", [](SpriteBuilder& b, bool s) {
        b.Pill({-0.3f, 0.0f}, {0.3f, 0.0f}, 0.17f, Ink(s));
        b.Pill({0.0f, -0.3f}, {0.0f, 0.3f}, 0.17f, Ink(s));
    });
    return sprite;
}

SpritePtr IconBuild() {
    static const SpritePtr sprite = MakeIcon("IconBuild", [](SpriteBuilder& b, bool s) {
        // A hammer: the handle down to the left, the head across its top.
        b.Pill({-0.3f, -0.3f}, {0.08f, 0.08f}, 0.13f, Ink(s));
        b.Round({0.12f, 0.14f}, {0.56f, 0.22f}, 0.05f, Ink(s), 45.0f);
        if (!s) b.Rect({0.0f, 0.02f}, {0.16f, 0.05f}, kInk.WithAlpha(0.3f), 45.0f);
    });
    return sprite;
}

SpritePtr IconPlayFrom() {
    static const SpritePtr sprite = MakeIcon("IconPlayFrom", [](SpriteBuilder& b, bool s) {
        // Turned by -90 degrees to point right, which swaps the sides: the 0.56 width becomes the
        // height and the 0.5 height the depth.
        b.Triangle({0.05f, 0.1f}, {0.56f, 0.5f}, Ink(s), -90.0f);
        Dashes(b, -0.32f, -0.4f, 0.4f, 4, 0.09f, Ink(s));
    });
    return sprite;
}

SpritePtr IconUser() {
    static const SpritePtr sprite = MakeIcon("IconUser", [](SpriteBuilder& b, bool s) {
        b.Circle({0.0f, 0.15f}, 0.18f, Ink(s));
        // Half an ellipse with its flat side at -0.36 and its top at -0.02, which just overlaps
        // the head's lowest point at -0.03.
        b.Segment({0.0f, -0.36f}, {0.33f, 0.34f}, 0.0f, 180.0f, Ink(s));
    });
    return sprite;
}

SpritePtr IconSpinner() {
    static const SpritePtr sprite = MakeIcon("IconSpinner", [](SpriteBuilder& b, bool s) {
        b.Arc({0.0f, 0.0f}, 0.32f, 0.0f, 270.0f, 0.12f, Ink(s));
        // A dot of radius 0.09 on the arc's start, wider than the stroke's half width of 0.06,
        // makes one end of the ring heavier.
        b.Circle({0.32f, 0.0f}, 0.09f, Ink(s));
    });
    return sprite;
}

SpritePtr GuideMarker() {
    static const SpritePtr sprite = [] {
        constexpr Vector2 kSize{1.9f, 3.7f};
        constexpr float kLineY = 1.75f;  // from the picture's middle; the origin sits on it
        // The pivot is a fraction counted from the lower edge: (1.75 + 1.85) / 3.7 is about 0.973.
        // Deriving it from kLineY keeps the origin on the dashed line when either number changes.
        SpriteBuilder b("GuideMarker", kSize, {0.5f, (kLineY + kSize.y * 0.5f) / kSize.y});
        const Color line = kBlueLight.WithAlpha(0.75f);
        Dashes(b, kLineY, -0.95f, 0.95f, 7, 0.06f, line);
        b.Triangle({0.0f, kLineY + 0.05f}, {0.26f, 0.16f}, line);
        // Dots from the line down to just above the block: the height a bounce climbs.
        for (float y = kLineY - 0.25f; y > kLineY - 3.2f; y -= 0.22f) b.Circle({0.0f, y}, 0.028f, line.WithAlpha(0.4f));
        return b.Build();
    }();
    return sprite;
}

SpritePtr EditorCover(bool edgeBelow) {
    const auto build = [](bool below) {
        constexpr Vector2 kSize{12.0f, 20.0f};
        SpriteBuilder b(below ? "EditorCoverTop" : "EditorCoverBottom", kSize);
        b.Rect({0.0f, 0.0f}, kSize, kCover.WithAlpha(0.9f));
        // Points from the middle towards the striped edge, so subtracting side times a distance
        // steps inward for both covers. With the edge below, edge is -10 and a step of 0.3 gives
        // -9.7; with it above, 10 becomes 9.7.
        const float side = below ? -1.0f : 1.0f;
        const float edge = side * kSize.y * 0.5f;
        // Faint diagonal hatching says "nothing to build here"; the bright striped edge marks the end.
        for (float x = -6.0f; x < 6.0f; x += 0.6f) {
            b.Line({x, edge - side * 0.3f}, {x + 0.5f, edge - side * 0.8f}, 0.08f, kText.WithAlpha(0.05f));
        }
        // Covers the outer 0.2 of the picture. The stripes below stay between 0.02 and 0.18 from
        // the edge, so a thin dark rim remains on both sides of them.
        b.Rect({0.0f, edge - side * 0.1f}, {kSize.x, 0.2f}, kInk);
        for (float x = -6.0f; x < 6.0f; x += 0.5f) {
            b.Polygon({{x, edge - side * 0.18f},
                       {x + 0.22f, edge - side * 0.18f},
                       {x + 0.34f, edge - side * 0.02f},
                       {x + 0.12f, edge - side * 0.02f}},
                      kAccent.WithAlpha(0.85f));
        }
        return b.Build();
    };
    // Both covers are built on the first call, whichever is asked for. The cover named top lies
    // above the range and so carries its stripes on its lower side.
    static const SpritePtr top = build(true);
    static const SpritePtr bottom = build(false);
    return edgeBelow ? top : bottom;
}

}  // namespace game::sprites
