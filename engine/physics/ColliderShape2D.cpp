#include "engine/physics/ColliderShape2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace engine {

namespace {

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

/// Box2D views of a shape, built on the stack for one test: the stored geometry is already in
/// world space, so every test runs with the identity transform.
struct B2View {
    b2PolygonShape polygon;
    b2CircleShape circle;
    const b2Shape* shape = nullptr;

    explicit B2View(const ColliderShape2D& s) {
        if (s.kind == ColliderShape2D::Kind::Quad) {
            polygon.m_count = 4;
            for (int i = 0; i < 4; ++i) {
                polygon.m_vertices[i] = ToB2(s.vertices[i]);
                polygon.m_normals[i] = ToB2(s.normals[i]);
            }
            polygon.m_centroid = ToB2(s.center);
            polygon.m_radius = 0.0f;  // no collision skin: triggers use the exact outline
            shape = &polygon;
        } else if (s.kind == ColliderShape2D::Kind::Circle) {
            circle.m_p = ToB2(s.center);
            circle.m_radius = s.radius;
            shape = &circle;
        }
    }
};

// fminf and fmaxf as the C library computes them for numbers (the second argument on a tie, so
// even the sign of a zero is the same), without a call per coordinate.
float MinOf(float x, float y) {
    return x < y ? x : y;
}

float MaxOf(float x, float y) {
    return x > y ? x : y;
}

b2Transform Identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

}  // namespace

ColliderShape2D ColliderShape2D::MakeQuad(const Vector2 (&corners)[4]) {
    Vector2 sum;
    for (const Vector2& c : corners) {
        if (!IsFinite(c)) return MakeEmpty(corners[0]);
        sum += c;
    }
    const Vector2 centroid = sum * 0.25f;
    float twiceArea = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i] - centroid, b = corners[(i + 1) % 4] - centroid;
        twiceArea += a.x * b.y - a.y * b.x;
    }
    if (!(std::fabs(twiceArea) > 1e-12f)) return MakeEmpty(centroid);

    ColliderShape2D s;
    s.kind = Kind::Quad;
    s.center = centroid;
    s.min = s.max = corners[0];
    for (int i = 0; i < 4; ++i) {
        // A mirrored transform reverses the winding; store counter-clockwise either way.
        s.vertices[i] = twiceArea > 0.0f ? corners[i] : corners[3 - i];
        // The corners are finite here, so these match fmin and fmax exactly.
        s.min = {MinOf(s.min.x, corners[i].x), MinOf(s.min.y, corners[i].y)};
        s.max = {MaxOf(s.max.x, corners[i].x), MaxOf(s.max.y, corners[i].y)};
    }
    for (int i = 0; i < 4; ++i) {
        const Vector2 edge = s.vertices[(i + 1) % 4] - s.vertices[i];
        const float len = edge.Length();
        if (!(len > 0.0f)) return MakeEmpty(centroid);
        s.normals[i] = Vector2{edge.y, -edge.x} / len;
    }
    return s;
}

ColliderShape2D ColliderShape2D::MakeCircle(Vector2 circleCenter, float circleRadius) {
    ColliderShape2D s;
    s.PlaceCircle(circleCenter, circleRadius);
    return s;
}

void ColliderShape2D::PlaceCircle(Vector2 circleCenter, float circleRadius) {
    if (!IsFinite(circleCenter) || !std::isfinite(circleRadius) || !(circleRadius > 0.0f)) {
        kind = Kind::Empty;
        center = IsFinite(circleCenter) ? circleCenter : Vector2{};
        radius = 0.0f;
        min = max = center;
        return;
    }
    kind = Kind::Circle;
    center = circleCenter;
    radius = circleRadius;
    min = circleCenter - Vector2{circleRadius, circleRadius};
    max = circleCenter + Vector2{circleRadius, circleRadius};
}

ColliderShape2D ColliderShape2D::MakeEmpty(Vector2 at) {
    ColliderShape2D s;
    s.center = IsFinite(at) ? at : Vector2{};
    s.min = s.max = s.center;
    return s;
}

bool ColliderShape2D::Overlaps(const ColliderShape2D& other) const {
    if (kind == Kind::Empty || other.kind == Kind::Empty || !BoundsOverlap(other)) return false;
    const B2View a(*this), b(other);
    const b2Transform xf = Identity();
    return b2TestOverlap(a.shape, 0, b.shape, 0, xf, xf);
}

bool ColliderShape2D::Contains(Vector2 point) const {
    if (kind == Kind::Empty || point.x < min.x || point.x > max.x || point.y < min.y || point.y > max.y) return false;
    const B2View view(*this);
    return view.shape->TestPoint(Identity(), ToB2(point));
}

std::optional<ShapeRayHit2D> ColliderShape2D::RayCast(Vector2 p1, Vector2 p2) const {
    if (kind == Kind::Empty) return std::nullopt;
    const B2View view(*this);
    b2RayCastInput input;
    input.p1 = ToB2(p1);
    input.p2 = ToB2(p2);
    input.maxFraction = 1.0f;
    b2RayCastOutput output;
    if (!view.shape->RayCast(&output, input, Identity(), 0)) return std::nullopt;
    return ShapeRayHit2D{output.fraction, {output.normal.x, output.normal.y}};
}

}  // namespace engine
