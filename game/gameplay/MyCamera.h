#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "game/gameplay/CameraShake.h"
#include "game/look/ShakeObjConfig.h"

namespace game {

/// The camera rig of the gameplay scene: glides after each bounce so the bounced block moves part
/// of the way towards an anchor line near the bottom of the view, shakes on bounces and deaths,
/// and glides back to its rest height on a replay. The camera must follow all three moved objects
/// (objMove in world y, objShake in local y, the death shake's object in local position).
class MyCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> objShake;             ///< moved by the bounce shake (local y)
    engine::Ref<engine::GameObject> objMove;              ///< moved by the follow glide and the reset (world y)
    ShakeObjConfig bounceShakeCfg;                        ///< the bounce shake
    engine::Ref<engine::Camera> mainCamera;               ///< the game camera (walls, generator and editor read it)
    engine::Ref<CameraShake> cameraShake;                 ///< the death shake
    float moveTargetTime = 1.0f;                          ///< follow glide duration, seconds
    engine::Ease moveTargetEase = engine::Ease::OutQuad;  ///< follow glide easing curve
    float moveTargetAmount = 0.6f;                        ///< fraction of the distance to the anchor line per glide
    float moveTargetDelay = 0.5f;                         ///< seconds between the bounce and the glide
    float moveTargetOffset = 0.0f;     ///< anchor line height above the view's bottom edge, world units
    float moveResetTime = 0.0f;        ///< reset glide duration without the cover, seconds
    float moveResetTimeLocked = 0.0f;  ///< reset glide duration behind the cover, seconds
    engine::Ease moveResetEase = engine::Ease::OutQuad;  ///< reset glide easing curve

    /// The rig of the loaded gameplay scene.
    static inline constinit thread_local engine::Ref<MyCamera> Instance;

    /// Rest position of objMove: its world position when the rig was created.
    [[nodiscard]] engine::Vector3 OriMoveObjPos() const { return oriMoveObjPos; }
    /// Moves the rest position (the preview starts at its level's start).
    void SetOriMoveObjPos(engine::Vector3 pos) { oriMoveObjPos = pos; }

    /// Bounce shake, then the follow glide towards `block`.
    void PlayerBounce(const engine::GameObject& block);
    /// The follow glide towards `target`, computed now and started after moveTargetDelay;
    /// earlier glides run on.
    void Move(const engine::GameObject& target);
    /// Glides back to the rest height, behind the screen cover when `isLockUI`; on arrival runs
    /// `doneCallback` (if any) and then lets the cover fade.
    void ResetCam(bool isLockUI, std::function<void()> doneCallback);
    /// The death shake.
    void Shake();
    /// Puts objMove at world height y at once.
    void SetYPos(float y);

private:
    void Awake() override;

    engine::Vector3 oriMoveObjPos;
};

}  // namespace game
