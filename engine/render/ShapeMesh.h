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

    /// Fills this mesh with `shape` drawn `pictureSize` large (keeps the buffers' capacity). With
    /// `pixelsPerUnit` (how many pixels a picture unit covers on screen, at most) curves get as many
    /// segments as that size needs, up to the full 40 per ellipse and 8 per rounded corner they get
    /// without it: a small curve looks the same with far fewer triangles.
    void Build(const Shape& shape, Vector2 pictureSize, float pixelsPerUnit = 0.0f);

    /// The largest scale a map puts on a length, in pixels per unit: what to build a mesh for.
    [[nodiscard]] static float ScaleOf(const Affine2D& map);
    /// That scale rounded up to a power of two, so a mesh made for it serves a range of scales.
    [[nodiscard]] static float DetailFor(float pixelsPerUnit);
};

}  // namespace engine
