#include "game/gameplay/CameraResize.h"

namespace game {

void CameraResize::ApplySize() {
    engine::Camera* cam = mainCamera.Get();
    // The view is the viewport's part of the screen: on a screen wider than the game's shape it is a
    // centred column, which the width of `refSize`'s view so fills; the screen beside it shows more.
    const engine::Rect viewport = engine().Viewport();
    appliedWidth = engine().ScreenWidth();
    appliedHeight = engine().ScreenHeight();
    // Any zero side would give an infinite or zero size; keep the authored one instead.
    if (!cam || viewport.width <= 0.0f || viewport.height <= 0.0f || refResolution.x <= 0.0f ||
        refResolution.y <= 0.0f || refSize <= 0.0f) {
        return;
    }
    cam->orthographicSize = refSize * (viewport.height / viewport.width) / (refResolution.y / refResolution.x);
    if (engine::GameObject* keep = objKeepBottom.Get()) {
        // The object is authored for the reference shape; each sizing moves it by the change in
        // half height since the last one, so the bottom edge (centre minus half height) stays.
        if (keptForSize < 0.0f) keptForSize = refSize;
        const engine::Vector3 p = keep->transform().Position();
        keep->transform().SetPosition({p.x, p.y + cam->orthographicSize - keptForSize, p.z});
        keptForSize = cam->orthographicSize;
    }
}

void CameraResize::Update() {
    // A window resized live: the view keeps its width and its bottom edge.
    if (engine().ScreenWidth() != appliedWidth || engine().ScreenHeight() != appliedHeight) ApplySize();
}

}  // namespace game
