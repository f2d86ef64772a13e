#pragma once

#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Shape.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

/// Gathers triangles and hands them to a renderer in one call. Buffers keep their capacity
/// between frames, so a steady scene draws without allocating.
class ShapeBatch {
public:
    /// Adds a shape of a picture whose full size is `pictureSize`, placed by `toScreen`
    /// (picture units to top-left screen pixels), tinted and greyed. It is tessellated anew:
    /// pictures drawn every frame go through AddMesh with a cached mesh instead.
    void Add(const Shape& shape, Vector2 pictureSize, const Affine2D& toScreen, Color tint, float grayscale);
    /// Adds a mesh placed by `toScreen`, in one colour.
    void AddMesh(const ShapeMesh& mesh, const Affine2D& toScreen, Color color);
    /// Adds a plain quad given by four screen corners.
    void AddQuad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Color color);
    /// Draws everything added so far and empties the batch.
    void Flush(IRenderer& renderer);
    /// Number of triangles waiting.
    [[nodiscard]] size_t TriangleCount() const { return indices_.size() / 3; }

    /// A shape's colour once tinted and greyed; nothing is drawn for one that comes out clear.
    [[nodiscard]] static Color ShapeColor(const Shape& shape, Color tint, float grayscale);

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    ShapeMesh scratch_;  // for shapes drawn without a cached mesh
};

}  // namespace engine
