#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

/// A named picture made of flat shape layers, drawn in order. Plain data: renderers share one
/// through std::shared_ptr<const Sprite>, and once it is shared its layers stay as they are (the
/// meshes drawn from them are kept in the sprite).
struct Sprite {
    std::string name;                ///< for lookups and debugging
    Vector2 size{1.0f, 1.0f};        ///< world units at scale 1
    Vector2 pivot{0.5f, 0.5f};       ///< where the object's origin sits in the picture, fractions from its bottom left
    std::vector<Shape> shapes;       ///< layers, first drawn first
    mutable SpriteMeshCache meshes;  ///< the layers' triangles at the sizes the sprite was drawn at

    /// The triangles of every layer at a drawn size, for a picture placed by `toScreen` (its scale
    /// picks the detail of curves); made on first use at that size and detail.
    [[nodiscard]] const SpriteMesh& MeshAt(Vector2 drawnSize, const Affine2D& toScreen) const {
        return meshes.MeshFor(shapes, drawnSize, ShapeMesh::DetailFor(ShapeMesh::ScaleOf(toScreen)));
    }

    /// Where the picture's middle lies relative to the object's origin, for a drawn size.
    [[nodiscard]] Vector2 PivotOffset(Vector2 drawnSize) const {
        return {(0.5f - pivot.x) * drawnSize.x, (0.5f - pivot.y) * drawnSize.y};
    }

    /// A shared one-layer sprite (a shape with the default centre and size fills the picture).
    [[nodiscard]] static std::shared_ptr<const Sprite> FromShape(std::string name, Vector2 size, Shape shape,
                                                                 Vector2 pivot = {0.5f, 0.5f});
    /// A shared one-layer sprite of a plain shape kind in a colour.
    [[nodiscard]] static std::shared_ptr<const Sprite> FromShape(std::string name, Vector2 size, ShapeKind kind,
                                                                 Color color = {});
};

}  // namespace engine
