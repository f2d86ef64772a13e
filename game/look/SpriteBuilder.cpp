/*
 * Collects shapes into a sprite, turning the caller's world units into fractions of the picture.
 * Every shape goes through Add, which applies the current offset and appends one entry; the
 * methods with extra settings then write them to that last entry. Lines, pills, arcs and segments
 * are reduced to rectangles, rounded rectangles and polygons. Shapes keep the order of the calls,
 * and Build hands out a copy of what has been collected so far.
 */
#include "game/look/SpriteBuilder.h"

#include <algorithm>
#include <cmath>

namespace game::sprites {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;
using engine::Vector2;

SpriteBuilder::SpriteBuilder(std::string name, Vector2 size, Vector2 pivot) {
    sprite_.name = std::move(name);
    sprite_.size = size;
    sprite_.pivot = pivot;
}

// Divides each axis by its own side: in a picture of 1.9 x 3.7, a y of 1.75 becomes about 0.473.
// Positions and sizes both pass through here.
Vector2 SpriteBuilder::ToFraction(Vector2 world) const {
    // A degenerate picture keeps its shapes in world units rather than dividing by zero.
    const float w = sprite_.size.x > 0.0f ? sprite_.size.x : 1.0f;
    const float h = sprite_.size.y > 0.0f ? sprite_.size.y : 1.0f;
    return {world.x / w, world.y / h};
}

// Corner radii and outline widths are stored as fractions of the shape's own shorter side, not of
// the picture. A shape without a positive side gets 1, which avoids dividing by zero.
float SpriteBuilder::MinSide(Vector2 size) const {
    const float side = std::min(size.x, size.y);
    return side > 0.0f ? side : 1.0f;
}

SpriteBuilder& SpriteBuilder::Add(ShapeKind kind, Vector2 center, Vector2 size, Color color, float degrees) {
    Shape shape;
    shape.kind = kind;
    // The offset moves the centre only; sizes must not include it.
    shape.center = ToFraction(center + offset_);
    shape.size = ToFraction(size);
    shape.color = color;
    shape.rotation = degrees;
    sprite_.shapes.push_back(std::move(shape));
    return *this;
}

SpriteBuilder& SpriteBuilder::Rect(Vector2 center, Vector2 size, Color color, float degrees) {
    return Add(ShapeKind::Rect, center, size, color, degrees);
}

SpriteBuilder& SpriteBuilder::Round(Vector2 center, Vector2 size, float radius, Color color, float degrees) {
    Add(ShapeKind::RoundedRect, center, size, color, degrees);
    // Valid because Add has just appended this shape. For a 0.62 x 0.09 bar, a radius of 0.035 is
    // stored as about 0.39; half the shorter side would be 0.5.
    sprite_.shapes.back().cornerRadius = radius / MinSide(size);
    return *this;
}

SpriteBuilder& SpriteBuilder::Ellipse(Vector2 center, Vector2 size, Color color, float degrees) {
    return Add(ShapeKind::Ellipse, center, size, color, degrees);
}

SpriteBuilder& SpriteBuilder::Circle(Vector2 center, float radius, Color color) {
    return Add(ShapeKind::Ellipse, center, {radius * 2.0f, radius * 2.0f}, color, 0.0f);
}

SpriteBuilder& SpriteBuilder::Ring(Vector2 center, float radius, float width, Color color) {
    const Vector2 size{radius * 2.0f, radius * 2.0f};
    Add(ShapeKind::EllipseOutline, center, size, color, 0.0f);
    sprite_.shapes.back().thickness = width / MinSide(size);
    return *this;
}

SpriteBuilder& SpriteBuilder::EllipseRing(Vector2 center, Vector2 size, float width, Color color, float degrees) {
    Add(ShapeKind::EllipseOutline, center, size, color, degrees);
    sprite_.shapes.back().thickness = width / MinSide(size);
    return *this;
}

SpriteBuilder& SpriteBuilder::Triangle(Vector2 center, Vector2 size, Color color, float degrees) {
    return Add(ShapeKind::Triangle, center, size, color, degrees);
}

SpriteBuilder& SpriteBuilder::Star(Vector2 center, float radius, int points, float inner, Color color, float degrees) {
    Add(ShapeKind::Star, center, {radius * 2.0f, radius * 2.0f}, color, degrees);
    sprite_.shapes.back().count = points;
    sprite_.shapes.back().innerRatio = inner;
    return *this;
}

SpriteBuilder& SpriteBuilder::Spikes(Vector2 center, Vector2 size, int teeth, Color color, float degrees) {
    Add(ShapeKind::Spikes, center, size, color, degrees);
    sprite_.shapes.back().count = teeth;
    return *this;
}

SpriteBuilder& SpriteBuilder::Frame(Vector2 center, Vector2 size, float width, Color color) {
    Add(ShapeKind::RectOutline, center, size, color, 0.0f);
    sprite_.shapes.back().thickness = width / MinSide(size);
    return *this;
}

SpriteBuilder& SpriteBuilder::Polygon(const std::vector<Vector2>& points, Color color) {
    // The shape spans the whole picture, since the points are stored as fractions of the picture
    // and not of the outline's own box.
    Add(ShapeKind::Polygon, {0.0f, 0.0f}, sprite_.size, color, 0.0f);
    std::vector<Vector2>& out = sprite_.shapes.back().points;
    out.reserve(points.size());
    for (const Vector2 p : points) out.push_back(ToFraction(p + offset_));
    return *this;
}

// Ends square and exactly at the two points, unlike Pill. Equal points give a rectangle of zero
// length at angle 0.
SpriteBuilder& SpriteBuilder::Line(Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 d = to - from;
    const float length = d.Length();
    const float degrees = std::atan2(d.y, d.x) * engine::kRad2Deg;
    return Add(ShapeKind::Rect, (from + to) * 0.5f, {length, width}, color, degrees);
}

SpriteBuilder& SpriteBuilder::Pill(Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 d = to - from;
    const float degrees = std::atan2(d.y, d.x) * engine::kRad2Deg;
    // The added width puts the centres of the round ends on the two points, so each end reaches
    // half a width beyond: from -0.3 to 0.3 at width 0.17 the length is 0.77. Equal points leave a
    // disc, which Arc relies on for an empty span.
    Add(ShapeKind::RoundedRect, (from + to) * 0.5f, {d.Length() + width, width}, color, degrees);
    sprite_.shapes.back().cornerRadius = 0.5f;
    return *this;
}

SpriteBuilder& SpriteBuilder::Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float width,
                                  Color color) {
    // Short overlapping pills follow the curve closely enough at icon sizes.
    constexpr float kStepDegrees = 15.0f;
    // Rounding up keeps each step at 15 degrees or less: a span of 135 gives 9 pills, one of 100
    // gives 7. The absolute value lets an arc run either way, and the minimum of 1 avoids dividing
    // by zero in the lambda below.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(toDegrees - fromDegrees) / kStepDegrees)));
    const auto at = [&](int i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps)) *
                        engine::kDeg2Rad;
        return Vector2{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
    };
    for (int i = 0; i < steps; ++i) Pill(at(i), at(i + 1), width, color);
    return *this;
}

// Fills the area between the curve and the straight line joining its ends. The centre is not one
// of the points, so this is no pie slice; 0 to 180 degrees gives a half ellipse in 20 steps of 9
// degrees.
SpriteBuilder& SpriteBuilder::Segment(Vector2 center, Vector2 radii, float fromDegrees, float toDegrees, Color color) {
    constexpr int kPoints = 20;
    std::vector<Vector2> points;
    points.reserve(kPoints + 1);
    for (int i = 0; i <= kPoints; ++i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / kPoints) * engine::kDeg2Rad;
        points.push_back({center.x + radii.x * std::cos(a), center.y + radii.y * std::sin(a)});
    }
    return Polygon(points, color);
}

// Moves each edge inward by the distance and returns the new corners. The input must be convex, in
// either winding. The distance is not checked against the outline's size, so one too large makes
// the result fold over itself.
std::vector<Vector2> SpriteBuilder::Inset(const std::vector<Vector2>& convex, float distance) {
    const size_t n = convex.size();
    if (n < 3) return convex;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = convex[i], b = convex[(i + 1) % n];
        // Sums twice the signed area; only its sign is used, to tell the winding.
        area += a.x * b.y - b.x * a.y;
    }
    // The inward side of each edge is its left for a counter-clockwise outline, its right otherwise.
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    const auto inward = [&](size_t i) {
        const Vector2 d = convex[(i + 1) % n] - convex[i];
        const float length = d.Length();
        // A repeated point makes an edge without direction; its zero normal leaves the corner to
        // the neighbouring edge.
        return length > 0.0f ? Vector2{-d.y, d.x} * (side / length) : Vector2{};
    };
    std::vector<Vector2> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Corner i lies between edge i - 1 and edge i. Adding n first keeps the unsigned index
        // from wrapping below zero at i = 0.
        const Vector2 before = inward((i + n - 1) % n), after = inward(i);
        const float cosine = before.x * after.x + before.y * after.y;
        // Both offset edges meet on the bisector; a hairpin corner would send it to infinity.
        const float scale = cosine > -0.9f ? distance / (1.0f + cosine) : distance;
        out.push_back(convex[i] + (before + after) * scale);
    }
    return out;
}

SpriteBuilder& SpriteBuilder::Offset(Vector2 offset) {
    // Replaces the earlier offset instead of adding to it and affects only shapes added
    // afterwards; pass zero to end it.
    offset_ = offset;
    return *this;
}

std::shared_ptr<const engine::Sprite> SpriteBuilder::Build() {
    // Copying lets the builder carry on without changing sprites already handed out.
    return std::make_shared<engine::Sprite>(sprite_);
}

}  // namespace game::sprites
