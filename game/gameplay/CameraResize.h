#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

/// Zooms the orthographic camera so that the view's world width is the same on every screen
/// (that of `refSize` at the reference resolution); its height follows the viewport's shape. The view
/// is the engine's viewport: a screen wider than the game's shape plays in a centred column of it.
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
    /// or size (none authored) leaves it as it is. Called when the object wakes and whenever the
    /// screen's size has changed since.
    void ApplySize();

private:
    void Awake() override { ApplySize(); }
    void Update() override;

    float keptForSize = -1.0f;  // the size objKeepBottom's height stands for; refSize until first applied
    int appliedWidth = -1;      // the screen ApplySize last sized for, pixels
    int appliedHeight = -1;
};

}  // namespace game
