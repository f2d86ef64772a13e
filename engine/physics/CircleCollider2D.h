#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A round trigger area; its radius grows with the larger of the object's two scale factors.
class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Type::Circle) {}
    /// A circle of the given local radius.
    explicit CircleCollider2D(float circleRadius) : Collider2D(Type::Circle), radius_(circleRadius) {}

    /// Radius in the object's local units.
    [[nodiscard]] float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        SettingsChanged();
    }

private:
    float radius_ = 0.5f;

    friend class Collider2D;
    friend class Physics2D;
    [[nodiscard]] ColliderShape2D BuildCircleShape() const;
    /// Brings `shape` (this collider's own, a circle or empty) up to date with the transform.
    void PlaceShape(ColliderShape2D& shape) const;
};

}  // namespace engine
