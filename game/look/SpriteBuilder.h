#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace game::sprites {

/// Assembles a sprite from shapes given in the picture's own world units (origin at the picture's
/// middle, y up), so circles stay round and corners keep their radius whatever the picture's
/// aspect; converts everything to the fractions a Shape stores.
class SpriteBuilder {
public:
    /// A picture of a name and a size in world units, pivot at its middle unless given.
    SpriteBuilder(std::string name, engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});

    /// A filled rectangle, turned by `degrees` about its centre.
    SpriteBuilder& Rect(engine::Vector2 center, engine::Vector2 size, engine::Color color, float degrees = 0.0f);
    /// A rectangle with corners of a radius in world units.
    SpriteBuilder& Round(engine::Vector2 center, engine::Vector2 size, float radius, engine::Color color,
                         float degrees = 0.0f);
    /// A filled ellipse.
    SpriteBuilder& Ellipse(engine::Vector2 center, engine::Vector2 size, engine::Color color, float degrees = 0.0f);
    /// A filled circle of a radius.
    SpriteBuilder& Circle(engine::Vector2 center, float radius, engine::Color color);
    /// A ring: the outer radius and the line width inwards from it.
    SpriteBuilder& Ring(engine::Vector2 center, float radius, float width, engine::Color color);
    /// An elliptic ring of an outer size and a line width, turned by `degrees`.
    SpriteBuilder& EllipseRing(engine::Vector2 center, engine::Vector2 size, float width, engine::Color color,
                               float degrees = 0.0f);
    /// A triangle with its apex towards +y before turning.
    SpriteBuilder& Triangle(engine::Vector2 center, engine::Vector2 size, engine::Color color, float degrees = 0.0f);
    /// A star of `points` tips (first tip up before turning); `inner` is the inner radius over the outer.
    SpriteBuilder& Star(engine::Vector2 center, float radius, int points, float inner, engine::Color color,
                        float degrees = 0.0f);
    /// A row of `teeth` triangles along x pointing towards +y before turning.
    SpriteBuilder& Spikes(engine::Vector2 center, engine::Vector2 size, int teeth, engine::Color color,
                          float degrees = 0.0f);
    /// A rectangular frame of a line width.
    SpriteBuilder& Frame(engine::Vector2 center, engine::Vector2 size, float width, engine::Color color);
    /// A convex polygon (points in world units around the picture's middle).
    SpriteBuilder& Polygon(const std::vector<engine::Vector2>& points, engine::Color color);
    /// A thick straight line segment with square ends.
    SpriteBuilder& Line(engine::Vector2 from, engine::Vector2 to, float width, engine::Color color);
    /// A thick straight line segment with round ends reaching past both points by half the width.
    SpriteBuilder& Pill(engine::Vector2 from, engine::Vector2 to, float width, engine::Color color);
    /// A round-ended stroke along a circular arc, counter-clockwise from `fromDegrees` to `toDegrees`.
    SpriteBuilder& Arc(engine::Vector2 center, float radius, float fromDegrees, float toDegrees, float width,
                       engine::Color color);
    /// The filled region between an elliptic arc and its chord (always convex).
    SpriteBuilder& Segment(engine::Vector2 center, engine::Vector2 radii, float fromDegrees, float toDegrees,
                           engine::Color color);
    /// Shifts every shape added after this call (drop shadows reuse the same drawing).
    SpriteBuilder& Offset(engine::Vector2 offset);

    /// A convex outline moved inwards by a distance (either winding); fewer than 3 points come back as given.
    [[nodiscard]] static std::vector<engine::Vector2> Inset(const std::vector<engine::Vector2>& convex, float distance);

    /// The finished, shared picture.
    [[nodiscard]] std::shared_ptr<const engine::Sprite> Build();

private:
    [[nodiscard]] engine::Vector2 ToFraction(engine::Vector2 world) const;
    [[nodiscard]] float MinSide(engine::Vector2 size) const;
    SpriteBuilder& Add(engine::ShapeKind kind, engine::Vector2 center, engine::Vector2 size, engine::Color color,
                       float degrees);

    engine::Sprite sprite_;
    engine::Vector2 offset_{0.0f, 0.0f};
};

}  // namespace game::sprites
