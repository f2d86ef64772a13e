/*
 * Builds the box's collision shape from its four corners, already mapped into world space.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"

namespace engine {

ColliderShape2D BoxCollider2D::BuildBoxShape() const {
    Vector2 world[4];
    WorldCorners(transform(), world);
    return ColliderShape2D::MakeQuad(world);
}

}  // namespace engine
