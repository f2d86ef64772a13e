#pragma once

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
    /// The box's corners in world space, in order around it.
    void WorldCorners(Vector2 (&world)[4]) const;
};

}  // namespace engine
