#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangular trigger area, rotated and scaled with its object.
class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Type::Box) {}
    /// A box of the given local size.
    explicit BoxCollider2D(Vector2 boxSize) : Collider2D(Type::Box), size_(boxSize) {}

    /// Width and height in the object's local units.
    [[nodiscard]] Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) {
        size_ = size;
        SettingsChanged();
    }

private:
    Vector2 size_{1.0f, 1.0f};

    friend class Collider2D;
    friend class Physics2D;
    [[nodiscard]] ColliderShape2D BuildBoxShape() const;
    /// The box's corners in world space through `t`, its object's transform, in order around it
    /// (here, so the trigger pass refreshing moved boxes makes no call per box).
    void WorldCorners(const Transform& t, Vector2 (&world)[4]) const {
        const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
        // Mapping the corners through the full world transform keeps rotation, scale and any shear
        // from a rotated parent with uneven scale.
        t.TransformRect(offset_ + Vector2{-hx, -hy}, offset_ + Vector2{hx, hy}, world);
    }
};

}  // namespace engine
