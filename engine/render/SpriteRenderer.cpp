/*
 * Works out where a sprite lies in the world: the map from picture units and the box around the
 * drawn rectangle. Both public queries read one cached placement, which is recomputed when the
 * transform's world version, sprite pointer, drawn size or flip differs from what it was made for.
 * Enabling the component registers it with the render system and disabling it unregisters it.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Takes the images of the x and y axes and the origin, and drops z, so an object tilted out of the
// plane appears foreshortened.
Affine2D WorldAffine(const Transform& transform) {
    const Vector3 origin = transform.Position();
    const Vector3 ex = transform.TransformVector({1.0f, 0.0f, 0.0f});
    const Vector3 ey = transform.TransformVector({0.0f, 1.0f, 0.0f});
    return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
}

Vector2 SpriteRenderer::DrawnSize() const {
    if (drawSize) return *drawSize;
    return sprite ? sprite->size : Vector2{};
}

const SpriteRenderer::Placement& SpriteRenderer::CurrentPlacement() const {
    const uint32_t version = transform().WorldVersion();
    const Vector2 drawn = DrawnSize();
    Placement& p = placement_;
    if (p.valid && p.version == version && p.sprite == sprite.get() && p.drawn == drawn && p.flipX == flipX) return p;
    p.valid = true;
    p.version = version;
    p.sprite = sprite.get();
    p.drawn = drawn;
    p.flipX = flipX;
    // The map comes first because the bounds are measured through it.
    p.pictureToWorld = ComputePictureToWorld();
    p.bounds = ComputeWorldBounds(p.pictureToWorld);
    return p;
}

Affine2D SpriteRenderer::PictureToWorld() const {
    return CurrentPlacement().pictureToWorld;
}

Bounds SpriteRenderer::WorldBounds() const {
    return CurrentPlacement().bounds;
}

Affine2D SpriteRenderer::ComputePictureToWorld() const {
    const Vector2 offset = sprite ? sprite->PivotOffset(DrawnSize()) : Vector2{};
    // Shift so the pivot lands on the origin, then mirror about it.
    const float flip = flipX ? -1.0f : 1.0f;
    // The offset is mirrored along with the picture: at width 2 and pivot.x 0 the offset is 1, so
    // the picture spans 0 to 2 unflipped and -2 to 0 flipped, with the pivot edge at 0 both times.
    const Affine2D local{flip, 0.0f, 0.0f, 1.0f, flip * offset.x, offset.y};
    return WorldAffine(transform()).Then(local);
}

Bounds SpriteRenderer::ComputeWorldBounds(const Affine2D& m) const {
    const Vector3 position = transform().Position();
    if (!sprite) return {position, {}};
    const Vector2 half = DrawnSize() * 0.5f;
    const Vector2 corners[4] = {m.Apply({-half.x, -half.y}), m.Apply({half.x, -half.y}), m.Apply({half.x, half.y}),
                                m.Apply({-half.x, half.y})};
    // Under a turn or flip a different corner can be the extreme one, so all four are compared.
    Vector2 mn = corners[0], mx = corners[0];
    for (const Vector2 c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
    return Bounds::FromMinMax({mn.x, mn.y, position.z}, {mx.x, mx.y, position.z});
}

float SpriteRenderer::Grayscale() const {
    return material ? Clamp01(material->GetFloat(Material::kGrayscale, 0.0f)) : 0.0f;
}

void SpriteRenderer::OnEnable() {
    engine().render().RegisterRenderer(*this);
}

void SpriteRenderer::OnDisable() {
    engine().render().UnregisterRenderer(*this);
}

}  // namespace engine
