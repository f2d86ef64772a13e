#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

ColliderShape2D CircleCollider2D::BuildCircleShape() const {
    const Transform& t = transform();
    const Vector3 scale = t.LossyScale();
    const float factor = std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    return ColliderShape2D::MakeCircle(t.TransformPoint(Vector3(offset_)).XY(), radius_ * factor);
}

}  // namespace engine
