#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shape.h"

namespace engine {

/// One shape turned into triangles for one picture size, before it is placed anywhere: points
/// in picture units (the picture's middle at the origin) and the shape's own turn about its
/// centre. Placing it is one affine map per point, so a picture drawn again costs no
/// tessellation.
struct ShapeMesh {
    std::vector<Vector2> points;  ///< picture units
    std::vector<int> indices;     ///< three per triangle, into `points`
    Affine2D local;               ///< the shape's rotation about its centre (identity for none)

    /// Fills this mesh with `shape` drawn `pictureSize` large (keeps the buffers' capacity).
    void Build(const Shape& shape, Vector2 pictureSize);
};

}  // namespace engine
