#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

/// Where a ray first meets a shape: the fraction along the segment and the surface normal there.
struct ShapeRayHit2D {
    float fraction = 0.0f;  ///< 0 at the segment start, 1 at its end
    Vector2 normal;         ///< outward unit normal of the surface that was hit
};

/// A collider's shape placed in world space (a convex quadrilateral or a circle) with its bounding
/// box. Colliders rebuild it only when their placement or size changes; the exact tests run on it.
struct ColliderShape2D {
    /// Which geometry the shape holds; Empty (degenerate or non-finite input) touches nothing.
    enum class Kind : uint8_t { Empty, Quad, Circle };

    Kind kind = Kind::Empty;  ///< the geometry held
    Vector2 vertices[4];      ///< quad corners, counter-clockwise
    Vector2 normals[4];       ///< quad outward edge normals (edge i runs from vertex i to i + 1)
    Vector2 center;           ///< circle centre or quad centroid
    float radius = 0.0f;      ///< circle radius
    Vector2 min;              ///< lower corner of the bounding box
    Vector2 max;              ///< upper corner of the bounding box

    /// A convex quad from four corners in order around it (either winding); Empty if flat or non-finite.
    [[nodiscard]] static ColliderShape2D MakeQuad(const Vector2 (&corners)[4]);
    /// A circle; Empty if the radius is not positive or a value is non-finite.
    [[nodiscard]] static ColliderShape2D MakeCircle(Vector2 circleCenter, float circleRadius);
    /// Makes this shape what MakeCircle gives, in place: for a shape that holds a circle or nothing,
    /// so the quad fields are already unused (a moving circle is refreshed without a whole new shape).
    void PlaceCircle(Vector2 circleCenter, float circleRadius);
    /// A shape that touches nothing, with a point-sized box at `at` (or the origin if non-finite).
    [[nodiscard]] static ColliderShape2D MakeEmpty(Vector2 at);

    /// Whether the bounding boxes overlap (edges touching count).
    [[nodiscard]] bool BoundsOverlap(const ColliderShape2D& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    /// Exact overlap of the two shapes (touching counts).
    [[nodiscard]] bool Overlaps(const ColliderShape2D& other) const;
    /// Whether a point lies inside the shape (edges inclusive).
    [[nodiscard]] bool Contains(Vector2 point) const;
    /// Where the segment from p1 to p2 enters the shape; none if it misses or starts inside.
    [[nodiscard]] std::optional<ShapeRayHit2D> RayCast(Vector2 p1, Vector2 p2) const;
};

}  // namespace engine
