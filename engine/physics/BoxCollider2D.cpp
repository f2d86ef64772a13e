#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"

namespace engine {

ColliderShape2D BoxCollider2D::BuildBoxShape() const {
    Vector2 world[4];
    WorldCorners(world);
    return ColliderShape2D::MakeQuad(world);
}

void BoxCollider2D::WorldCorners(Vector2 (&world)[4]) const {
    const Transform& t = transform();
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    // Mapping the corners through the full world transform keeps rotation, scale and any shear
    // from a rotated parent with uneven scale.
    const Vector2 local[4] = {offset_ + Vector2{-hx, -hy}, offset_ + Vector2{hx, -hy}, offset_ + Vector2{hx, hy},
                              offset_ + Vector2{-hx, hy}};
    t.TransformPoints(local, world, 4);
}

}  // namespace engine
