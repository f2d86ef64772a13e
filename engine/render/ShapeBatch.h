#pragma once

#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Shape.h"

namespace engine {

/// Turns shapes into triangles and hands them to a renderer in one call. Buffers keep their
/// capacity between frames, so a steady scene draws without allocating.
class ShapeBatch {
public:
    /// Adds a shape of a picture whose full size is `pictureSize`, placed by `toScreen`
    /// (picture units to top-left screen pixels), tinted and greyed.
    void Add(const Shape& shape, Vector2 pictureSize, const Affine2D& toScreen, Color tint, float grayscale);
    /// Adds a plain quad given by four screen corners.
    void AddQuad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Color color);
    /// Draws everything added so far and empties the batch.
    void Flush(IRenderer& renderer);
    /// Number of triangles waiting.
    [[nodiscard]] size_t TriangleCount() const { return indices_.size() / 3; }

private:
    int AddVertex(Vector2 p, Color c);
    void AddFan(const std::vector<Vector2>& outline, Color c);
    void AddStrip(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color c);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vector2> outline_;
    std::vector<Vector2> inner_;
};

}  // namespace engine
