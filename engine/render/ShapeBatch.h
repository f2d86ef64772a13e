#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Shape.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/SpriteMesh.h"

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
    /// Adds a picture's mesh placed by `toScreen`, each layer tinted and greyed.
    void AddSprite(const SpriteMesh& mesh, const Affine2D& toScreen, Color tint, float grayscale);
    /// Adds a plain quad given by four screen corners.
    void AddQuad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Color color);
    /// Draws everything added so far and empties the batch.
    void Flush(IRenderer& renderer);

    /// A shape's colour once tinted and greyed; nothing is drawn for one that comes out clear.
    [[nodiscard]] static Color ShapeColor(const Shape& shape, Color tint, float grayscale);

private:
    /// A growable array of plain values whose new room is not initialised: a frame writes tens of
    /// thousands of vertices and indices, each exactly once (a std::vector would first fill what it
    /// grows by).
    template <class T>
    class RawBuffer {
    public:
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        RawBuffer() = default;
        ~RawBuffer() {
            if (data_ != nullptr) std::allocator<T>().deallocate(data_, capacity_);
        }
        RawBuffer(const RawBuffer&) = delete;
        RawBuffer& operator=(const RawBuffer&) = delete;
        /// Room for `more` values past the ones held; returns where they go (the caller writes them all).
        T* Grow(size_t more);
        [[nodiscard]] const T* Data() const { return data_; }
        [[nodiscard]] size_t Size() const { return size_; }
        void Clear() { size_ = 0; }

    private:
        T* data_ = nullptr;
        size_t size_ = 0;
        size_t capacity_ = 0;
    };

    RawBuffer<Vertex> vertices_;
    RawBuffer<int> indices_;
    ShapeMesh scratch_;  // for shapes drawn without a cached mesh
};

}  // namespace engine
