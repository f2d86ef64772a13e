#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

/// Zooms the orthographic camera so that the visible world width is the same on every screen
/// (that of `refSize` at the reference resolution); the visible height follows the screen's shape.
/// With `objKeepBottom` set, that object (the camera rig) is moved in world y so the view's bottom
/// edge, where the floor that ends a fall runs, stands where it does on a screen of the reference
/// shape: a wider screen (a tablet) loses sky at the top, not the level's start row.
class CameraResize : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera;  ///< the orthographic camera to size
    engine::Vector2 refResolution;           ///< reference screen width and height, pixels
    float refSize = 0.0f;  ///< orthographic size (half the visible height) at the reference resolution
    engine::Ref<engine::GameObject> objKeepBottom;  ///< moved so the bottom edge keeps its place; may be empty

    /// Sets the camera's orthographic size for the current screen; a degenerate screen, reference
    /// or size (none authored) leaves it as it is.
    void ApplySize();

private:
    void Awake() override { ApplySize(); }

    float keptForSize = -1.0f;  // the size objKeepBottom's height stands for; refSize until first applied
};

}  // namespace game
