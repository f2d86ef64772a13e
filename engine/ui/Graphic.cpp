/*
 * Gives a graphic a rect to draw in, looks it up once and keeps it, and maps local units to screen
 * pixels.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = GetComponent<RectTransform>();
    return rect_.Get();
}

Affine2D Graphic::LocalToScreen(const Transform& transform, float screenHeight) {
    const Vector3 origin = transform.TransformPoint({0.0f, 0.0f, 0.0f});
    const Vector3 ax = transform.TransformVector({1.0f, 0.0f, 0.0f});
    const Vector3 ay = transform.TransformVector({0.0f, 1.0f, 0.0f});
    // An unrotated, unscaled object at (100, 200) on a 1920 pixel high screen maps its origin to
    // (100, 1720).
    return {ax.x, -ax.y, ay.x, -ay.y, origin.x, screenHeight - origin.y};
}

}  // namespace engine
