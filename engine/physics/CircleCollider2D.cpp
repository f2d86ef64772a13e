/*
 * Places a circle collider in the world, both for new shapes and for in-place refreshes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

ColliderShape2D CircleCollider2D::BuildCircleShape() const {
    ColliderShape2D shape;
    PlaceShape(shape);
    return shape;
}

void CircleCollider2D::PlaceShape(ColliderShape2D& shape) const {
    const Transform& t = transform();
    const Vector3 scale = t.LossyScale();
    // Scale (-2, 1) with radius 0.5 gives 1: fabs keeps a mirrored object's radius positive.
    const float factor = std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    shape.PlaceCircle(t.TransformPoint(Vector3(offset_)).XY(), radius_ * factor);
}

}  // namespace engine
