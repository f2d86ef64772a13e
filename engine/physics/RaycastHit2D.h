#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

/// One collider met by a ray.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  ///< the collider hit (valid until the end of the frame)
    Vector2 point;                   ///< where the ray meets it (the origin when it starts inside)
    float distance = 0.0f;           ///< distance from the origin along the ray (0 when it starts inside)
    Vector2 normal;                  ///< surface normal at the hit (the reversed ray direction when it starts inside)
};

}  // namespace engine
