/*
 * Turns an image's rect into shapes on the batch shared by a canvas pass. Draw takes the first
 * path that fits: a rounded background when the material has that name, then the sprite's mesh,
 * then a plain rectangle. The rounded and plain paths fill in shape_ and go through AddOwnShape,
 * which keeps the built mesh from one draw to the next.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ShapeBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kDefaultRadiusFraction = 0.2f;  // of the smaller side

}  // namespace

float Image::Grayscale() const {
    return material ? Clamp01(material->GetFloat(Material::kGrayscale, 0.0f)) : 0.0f;
}

void Image::Draw(UiDrawContext& context, const engine::Rect& r) {
    const Color tint = DrawColor();
    if (tint.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    const float grey = Grayscale();
    const Vector2 size{r.width, r.height};
    // The rect is relative to the pivot, so the origin is moved to its centre first: with the
    // pivot at the lower left, a 200 by 100 rect shifts it by (100, 50).
    const Affine2D toScreen = LocalToScreen(transform(), context.screenHeight)
                                  .Then(Affine2D::Trs({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, 0.0f, {1, 1}));
    ShapeBatch& batch = *context.batch;
    shape_ = Shape{};
    if (material && material->name == kRoundBackground) {
        float bgWidth = material->GetFloat(kBgWidth, size.x);
        float bgHeight = material->GetFloat(kBgHeight, size.y);
        // Written as a negated test so that NaN falls back too; the stretch below divides by both
        // sizes.
        if (!(bgWidth > 0.0f)) bgWidth = size.x;
        if (!(bgHeight > 0.0f)) bgHeight = size.y;
        const float smaller = std::min(bgWidth, bgHeight);
        const float radius = material->GetFloat(kRadius, kDefaultRadiusFraction * smaller);
        shape_.kind = ShapeKind::RoundedRect;
        // The radius is stored as a fraction of the smaller side. A 200 by 100 background without
        // a radius gets 20 / 100 = 0.2; a radius of 80 would give 0.8 and is held at 0.5.
        shape_.cornerRadius = smaller > 0.0f ? Clamp(radius / smaller, 0.0f, 0.5f) : 0.0f;
        // Rounded at the design size, then stretched onto the rect: the corners keep that proportion.
        const Affine2D stretch{size.x / bgWidth, 0.0f, 0.0f, size.y / bgHeight, 0.0f, 0.0f};
        AddOwnShape(batch, {bgWidth, bgHeight}, toScreen.Then(stretch), tint, grey);
        return;
    }
    if (sprite) {
        batch.AddSprite(sprite->MeshAt(size, toScreen), toScreen, tint, grey);
        return;
    }
    shape_.kind = ShapeKind::Rect;
    AddOwnShape(batch, size, toScreen, tint, grey);
}

void Image::AddOwnShape(ShapeBatch& batch, Vector2 pictureSize, const Affine2D& toScreen, Color tint, float grey) {
    const Color color = ShapeBatch::ShapeColor(shape_, tint, grey);
    if (color.a <= 0.0f) return;
    // Only the kind and the corner radius of shape_ ever change.
    const float detail = ShapeMesh::DetailFor(ShapeMesh::ScaleOf(toScreen));
    // Colour is not compared because it is handed over with the mesh, so a fade or tint reuses the
    // mesh as it is.
    if (!meshValid_ || !(meshSize_ == pictureSize) || meshDetail_ != detail || meshShape_.kind != shape_.kind ||
        !(meshShape_.cornerRadius == shape_.cornerRadius)) {
        mesh_.Build(shape_, pictureSize, detail);
        meshShape_ = shape_;
        meshSize_ = pictureSize;
        meshDetail_ = detail;
        meshValid_ = true;
    }
    batch.AddMesh(mesh_, toScreen, color);
}

}  // namespace engine
