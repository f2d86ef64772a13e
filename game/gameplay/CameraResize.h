#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

/// Zooms the orthographic camera so that the visible world width is the same on every screen
/// (that of `refSize` at the reference resolution); the visible height follows the screen's shape.
class CameraResize : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera;  ///< the orthographic camera to size
    engine::Vector2 refResolution;           ///< reference screen width and height, pixels
    float refSize = 0.0f;  ///< orthographic size (half the visible height) at the reference resolution

    /// Sets the camera's orthographic size for the current screen; a degenerate screen, reference
    /// or size (none authored) leaves it as it is.
    void ApplySize();

private:
    void Awake() override { ApplySize(); }
};

}  // namespace game
