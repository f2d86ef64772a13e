#include "engine/render/ShapeBatch.h"

namespace engine {

Color ApplyGrayscale(Color c, float amount) {
    if (amount <= 0.0f) return c;
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const float t = Clamp01(amount);
    return {Lerp(c.r, grey, t), Lerp(c.g, grey, t), Lerp(c.b, grey, t), c.a};
}

Color ShapeBatch::ShapeColor(const Shape& shape, Color tint, float grayscale) {
    return ApplyGrayscale(shape.color * tint, grayscale);
}

void ShapeBatch::Add(const Shape& s, Vector2 pictureSize, const Affine2D& toScreen, Color tint, float grayscale) {
    const Color color = ShapeColor(s, tint, grayscale);
    if (color.a <= 0.0f) return;
    scratch_.Build(s, pictureSize);
    AddMesh(scratch_, toScreen, color);
}

void ShapeBatch::AddMesh(const ShapeMesh& mesh, const Affine2D& toScreen, Color color) {
    if (mesh.indices.empty()) return;
    const Affine2D m = toScreen.Then(mesh.local);
    const size_t firstVertex = vertices_.size();
    const size_t firstIndex = indices_.size();
    vertices_.resize(firstVertex + mesh.points.size());
    indices_.resize(firstIndex + mesh.indices.size());
    Vertex* v = vertices_.data() + firstVertex;
    for (const Vector2 p : mesh.points) *v++ = {m.Apply(p), color};
    const int base = static_cast<int>(firstVertex);
    int* out = indices_.data() + firstIndex;
    for (const int i : mesh.indices) *out++ = base + i;
}

void ShapeBatch::AddQuad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Color color) {
    const int v = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {{p0, color}, {p1, color}, {p2, color}, {p3, color}});
    indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
}

void ShapeBatch::Flush(IRenderer& renderer) {
    if (!indices_.empty()) {
        renderer.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
