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
}

}  // namespace game
