#include "game/gameplay/CameraResize.h"

namespace game {

void CameraResize::ApplySize() {
    engine::Camera* cam = mainCamera.Get();
    const auto width = static_cast<float>(engine().ScreenWidth());
    const auto height = static_cast<float>(engine().ScreenHeight());
    // Any zero side would give an infinite or zero size; keep the authored one instead.
    if (!cam || width <= 0.0f || height <= 0.0f || refResolution.x <= 0.0f || refResolution.y <= 0.0f ||
        refSize <= 0.0f) {
        return;
    }
    cam->orthographicSize = refSize * (height / width) / (refResolution.y / refResolution.x);
    if (engine::GameObject* keep = objKeepBottom.Get()) {
        // The object is authored for the reference shape; each sizing moves it by the change in
        // half height since the last one, so the bottom edge (centre minus half height) stays.
        if (keptForSize < 0.0f) keptForSize = refSize;
        const engine::Vector3 p = keep->transform().Position();
        keep->transform().SetPosition({p.x, p.y + cam->orthographicSize - keptForSize, p.z});
        keptForSize = cam->orthographicSize;
    }
}

}  // namespace game
