/*
 * Checks the arithmetic by which the sprite builder turns world units into the fractions a shape
 * stores. Positions and sizes are kept relative to the picture, so the tests multiply them back by
 * the picture's size before comparing. Further tests cover the running offset, the shrinking of
 * outlines and a picture of zero size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/look/SpriteBuilder.h"

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;
using engine::Vector2;
using game::sprites::SpriteBuilder;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A shape's extent back in world units, as the batch computes it from the fractions.
Vector2 WorldSize(const Shape& s, Vector2 picture) {
    return {s.size.x * picture.x, s.size.y * picture.y};
}

TEST(SpriteBuilderTest, WorldUnitsSurviveAWidePicture) {
    // Unequal sides expose a division by the wrong one: the circle of radius 0.2 has to be stored
    // as 0.4 / 2 = 0.2 wide but 0.4 / 0.5 = 0.8 tall.
    const Vector2 picture{2.0f, 0.5f};
    const auto sprite = SpriteBuilder("wide", picture, {0.5f, 0.0f})
                            .Circle({0.5f, 0.1f}, 0.2f, kRed)
                            .Round({0.0f, 0.0f}, {1.0f, 0.4f}, 0.1f, kRed)
                            .Ring({0.0f, 0.0f}, 0.25f, 0.05f, kRed)
                            .Pill({0.0f, 0.0f}, {0.3f, 0.4f}, 0.1f, kRed)
                            .Build();
    ASSERT_EQ(sprite->shapes.size(), 4u);
    EXPECT_EQ(sprite->name, "wide");
    EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.0f));
    const Shape& circle = sprite->shapes[0];
    EXPECT_EQ(circle.kind, ShapeKind::Ellipse);
    EXPECT_FLOAT_EQ(WorldSize(circle, picture).x, 0.4f);
    EXPECT_FLOAT_EQ(WorldSize(circle, picture).y, 0.4f) << "a circle stays round";
    EXPECT_FLOAT_EQ(circle.center.x * picture.x, 0.5f);
    EXPECT_FLOAT_EQ(circle.center.y * picture.y, 0.1f);
    // Corner radius and line width are fractions of the shape's smaller side.
    EXPECT_FLOAT_EQ(sprite->shapes[1].cornerRadius * 0.4f, 0.1f);
    // Radius 0.25 makes the ring 0.5 across, so a 0.05 line is stored as 0.1.
    EXPECT_FLOAT_EQ(sprite->shapes[2].thickness * 0.5f, 0.05f);
    const Shape& pill = sprite->shapes[3];
    // The points are 0.5 apart (sides 0.3 and 0.4), and half the 0.1 width is added at each end,
    // giving 0.6.
    EXPECT_FLOAT_EQ(WorldSize(pill, picture).x, 0.5f + 0.1f) << "round ends reach past both points";
    EXPECT_NEAR(pill.rotation, std::atan2(0.4f, 0.3f) * engine::kRad2Deg, 1e-4f);
    // Half of the smaller side is the largest useful radius and makes the ends full half circles.
    EXPECT_FLOAT_EQ(pill.cornerRadius, 0.5f);
}

TEST(SpriteBuilderTest, OffsetMovesLaterShapesAndPolygonPoints) {
    const Vector2 picture{1.0f, 2.0f};
    SpriteBuilder b("offset", picture);
    b.Rect({0.1f, 0.1f}, {0.2f, 0.2f}, kRed);
    // Applies to what is added from here on: the same rectangle moves from y = 0.1 to -0.1, while
    // the first one stays put.
    b.Offset({0.1f, -0.2f});
    b.Rect({0.1f, 0.1f}, {0.2f, 0.2f}, kRed);
    b.Polygon({{0.0f, 0.0f}, {0.2f, 0.0f}, {0.0f, 0.2f}}, kRed);
    const auto sprite = b.Build();
    ASSERT_EQ(sprite->shapes.size(), 3u);
    EXPECT_FLOAT_EQ(sprite->shapes[0].center.y * picture.y, 0.1f);
    EXPECT_FLOAT_EQ(sprite->shapes[1].center.x * picture.x, 0.2f);
    EXPECT_FLOAT_EQ(sprite->shapes[1].center.y * picture.y, -0.1f);
    const std::vector<Vector2>& points = sprite->shapes[2].points;
    ASSERT_EQ(points.size(), 3u);
    // The offset is added to each point before scaling: (0.2, 0) becomes (0.3, -0.2).
    EXPECT_FLOAT_EQ(points[1].x * picture.x, 0.3f);
    EXPECT_FLOAT_EQ(points[1].y * picture.y, -0.2f);
}

TEST(SpriteBuilderTest, InsetShrinksConvexOutlinesOfEitherWinding) {
    const std::vector<Vector2> ccw{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // The same corners in reverse order; an inset that assumed one winding would grow this square
    // instead of shrinking it.
    const std::vector<Vector2> cw(ccw.rbegin(), ccw.rend());
    for (const auto& square : {ccw, cw}) {
        const std::vector<Vector2> inner = SpriteBuilder::Inset(square, 0.25f);
        ASSERT_EQ(inner.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // Each side moves in by 0.25, so a corner at 1 ends at 0.75.
            EXPECT_NEAR(inner[i].x, square[i].x * 0.75f, 1e-5f);
            EXPECT_NEAR(inner[i].y, square[i].y * 0.75f, 1e-5f);
        }
    }
    const std::vector<Vector2> line{{0.0f, 0.0f}, {1.0f, 0.0f}};
    EXPECT_EQ(SpriteBuilder::Inset(line, 0.1f), line) << "not an outline: left as it is";
}

TEST(SpriteBuilderTest, AZeroSizedPictureKeepsFiniteShapes) {
    const auto sprite = SpriteBuilder("empty", {0.0f, 0.0f}).Circle({0.1f, 0.0f}, 0.2f, kRed).Build();
    ASSERT_EQ(sprite->shapes.size(), 1u);
    const Shape& s = sprite->shapes[0];
    // Dividing by the picture's zero size would give infinity or NaN, and isfinite rejects both.
    EXPECT_TRUE(std::isfinite(s.center.x) && std::isfinite(s.size.x) && std::isfinite(s.size.y));
}

}  // namespace
