#pragma once

#include "engine/core/Math.h"

namespace engine {

/// A half-line from an origin along a direction (the direction need not be unit length).
struct Ray {
    Vector3 origin;                       ///< where the ray starts
    Vector3 direction{0.0f, 0.0f, 1.0f};  ///< where it heads
};

}  // namespace engine
