#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shape.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

/// All the layers of a picture turned into triangles for one drawn size, in picture units: one
/// list of points and of triangles, with each layer's colour kept for its run of points. Layers
/// that turn about their own centre form runs of their own, so every point is placed exactly
/// as it would be one layer at a time.
struct SpriteMesh {
    /// A layer's points and colour.
    struct Layer {
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        Color color;
    };
    /// Consecutive layers placed by the same map.
    struct Run {
        Affine2D local;       ///< the layers' own turn (identity for none)
        bool turned = false;  ///< whether `local` is more than the identity
        uint32_t firstLayer = 0;
        uint32_t layerCount = 0;
    };

    std::vector<Vector2> points;  ///< picture units
    std::vector<int> indices;     ///< three per triangle, into `points`
    std::vector<Layer> layers;    ///< in drawing order; clear layers are left out
    std::vector<Run> runs;

    /// Fills the mesh with the layers drawn `pictureSize` large, curves in the detail that
    /// `pixelsPerUnit` on screen needs (0: full detail); keeps the buffers' capacity.
    void Build(const std::vector<Shape>& shapes, Vector2 pictureSize, float pixelsPerUnit);

private:
    ShapeMesh scratch_;
};

/// The meshes of a sprite at the few sizes it was drawn at lately, so drawing it again only
/// places them. A copy starts empty: a copied sprite may still have its layers changed.
class SpriteMeshCache {
public:
    /// Sizes (and details) kept per sprite; drawing at yet another reuses the least recently drawn one's buffers.
    static constexpr size_t kMaxSizes = 4;

    SpriteMeshCache() = default;
    SpriteMeshCache(const SpriteMeshCache& /*other*/) {}
    SpriteMeshCache& operator=(const SpriteMeshCache& other);
    SpriteMeshCache(SpriteMeshCache&&) = default;
    SpriteMeshCache& operator=(SpriteMeshCache&&) = default;

    /// The mesh of these layers drawn `pictureSize` large at a detail from ShapeMesh::DetailFor (made
    /// on first use at that size and detail).
    [[nodiscard]] const SpriteMesh& MeshFor(const std::vector<Shape>& shapes, Vector2 pictureSize, float detail);

private:
    struct Entry {
        Vector2 size;
        float detail = 0.0f;
        uint64_t lastUse = 0;
        size_t shapeCount = 0;
        SpriteMesh mesh;
    };
    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

}  // namespace engine
