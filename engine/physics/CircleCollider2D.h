#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A round trigger area; its radius grows with the larger of the object's two scale factors.
class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Type::Circle) {}
    /// A circle of the given local radius.
    explicit CircleCollider2D(float circleRadius) : Collider2D(Type::Circle), radius(circleRadius) {}

    float radius = 0.5f;  ///< radius in the object's local units

private:
    friend class Collider2D;
    [[nodiscard]] ColliderShape2D BuildCircleShape() const;
};

}  // namespace engine
