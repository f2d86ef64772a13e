/*
 * Collects coloured triangles in two growing buffers, vertices and indices, until Flush() hands
 * them over in one draw call. Each adding method notes the vertex count first, appends its points
 * already mapped to the screen, then appends indices shifted by that count. Triangles therefore
 * keep the order in which they were added, and later ones come after earlier ones in the call.
 */
#include "engine/render/ShapeBatch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace engine {

Color ApplyGrayscale(Color c, float amount) {
    if (amount <= 0.0f) return c;
    // The weights add up to 1, so a grey colour stays as it is. Pure red at amount 0.5 has grey
    // 0.299 and becomes (0.6495, 0.1495, 0.1495); alpha is kept.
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
    scratch_.Build(s, pictureSize, ShapeMesh::ScaleOf(toScreen));
    AddMesh(scratch_, toScreen, color);
}

template <class T>
T* ShapeBatch::RawBuffer<T>::Grow(size_t more) {
    const size_t needed = size_ + more;
    if (needed > capacity_) {
        // At least doubles, so repeated small additions rarely copy. With 90 of 100 used, asking
        // for 20 more needs 110 and allocates 200.
        const size_t grown = std::max(needed, capacity_ * 2);
        T* fresh = std::allocator<T>().allocate(grown);
        if (size_ > 0) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
        // Needs the old capacity, so it runs before capacity_ changes. Pointers from earlier
        // Grow() calls on this buffer are dead from here on.
        if (data_ != nullptr) std::allocator<T>().deallocate(data_, capacity_);
        data_ = fresh;
        capacity_ = grown;
    }
    T* at = data_ + size_;
    size_ = needed;
    return at;
}

template class ShapeBatch::RawBuffer<Vertex>;
template class ShapeBatch::RawBuffer<int>;

void ShapeBatch::AddMesh(const ShapeMesh& mesh, const Affine2D& toScreen, Color color) {
    if (mesh.indices.empty()) return;
    const Affine2D m = toScreen.Then(mesh.local);
    // Mesh indices count from 0, so with 4 vertices already held a triangle 0, 1, 2 becomes 4, 5,
    // 6.
    const int base = static_cast<int>(vertices_.Size());
    Vertex* v = vertices_.Grow(mesh.points.size());
    for (const Vector2 p : mesh.points) ::new (static_cast<void*>(v++)) Vertex{m.Apply(p), color};
    int* out = indices_.Grow(mesh.indices.size());
    for (const int i : mesh.indices) *out++ = base + i;
}

void ShapeBatch::AddSprite(const SpriteMesh& mesh, const Affine2D& toScreen, Color tint, float grayscale) {
    if (mesh.indices.empty()) return;
    const int base = static_cast<int>(vertices_.Size());
    Vertex* v = vertices_.Grow(mesh.points.size());
    const Vector2* points = mesh.points.data();
    const bool plain = tint == Color{} && !(grayscale > 0.0f);  // each layer keeps its own colour
    // Vertices are written in run and layer order while the indices refer to stored points, so the
    // runs must cover the points in stored order, without gaps.
    for (const SpriteMesh::Run& run : mesh.runs) {
        const Affine2D m = run.turned ? toScreen.Then(run.local) : toScreen;
        for (uint32_t k = run.firstLayer; k < run.firstLayer + run.layerCount; ++k) {
            const SpriteMesh::Layer& layer = mesh.layers[k];
            const Color color = plain ? layer.color : ApplyGrayscale(layer.color * tint, grayscale);
            const Vector2* p = points + layer.firstPoint;
            for (uint32_t i = 0; i < layer.pointCount; ++i)
                ::new (static_cast<void*>(v++)) Vertex{m.Apply(p[i]), color};
        }
    }
    int* out = indices_.Grow(mesh.indices.size());
    for (const int i : mesh.indices) *out++ = base + i;
}

void ShapeBatch::AddQuad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Color color) {
    const int v = static_cast<int>(vertices_.Size());
    Vertex* at = vertices_.Grow(4);
    for (const Vector2 p : {p0, p1, p2, p3}) ::new (static_cast<void*>(at++)) Vertex{p, color};
    int* out = indices_.Grow(6);
    // Two triangles sharing the p0 to p2 diagonal, so the corners must be given in order around
    // the quad.
    for (const int i : {v, v + 1, v + 2, v, v + 2, v + 3}) *out++ = i;
}

void ShapeBatch::Flush(IRenderer& renderer) {
    if (indices_.Size() > 0) {
        renderer.DrawTriangles(vertices_.Data(), static_cast<int>(vertices_.Size()), indices_.Data(),
                               static_cast<int>(indices_.Size()));
    }
    // Clearing keeps the memory, and the next additions overwrite it, so the renderer must not
    // hold on to these pointers.
    vertices_.Clear();
    indices_.Clear();
}

}  // namespace engine
