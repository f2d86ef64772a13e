#include "game/gameplay/MyCamera.h"

#include "engine/tween/Tweens.h"
#include "game/flow/UILocker.h"
#include "game/look/MyTween.h"
#include "game/util/MyUtils.h"

namespace game {

void MyCamera::Awake() {
    Instance = this;
    if (const engine::GameObject* mover = objMove.Get()) oriMoveObjPos = mover->transform().Position();
}

void MyCamera::PlayerBounce(const engine::GameObject& block) {
    if (engine::GameObject* shaken = objShake.Get()) MyTween::ShakeObjVertical(*shaken, bounceShakeCfg);
    Move(block);
}

void MyCamera::Move(const engine::GameObject& target) {
    const engine::GameObject* mover = objMove.Get();
    if (!mover) return;
    const float y0 = mover->transform().Position().y;
    const float viewHeight = MyUtils::WindowSizeInWorld().y;
    // The rig's y stands for the view's centre, so this line sits moveTargetOffset above its bottom edge.
    const float anchor = y0 - viewHeight / 2.0f + moveTargetOffset;
    const float newY = y0 + (target.transform().Position().y - anchor) * moveTargetAmount;
    engine::Tweens::MoveY(objMove, newY, moveTargetTime, engine::Space::World)
        .SetEase(moveTargetEase)
        .SetDelay(moveTargetDelay);
}

void MyCamera::ResetCam(bool isLockUI, std::function<void()> doneCallback) {
    if (isLockUI && UILocker::Instance) UILocker::Instance->Lock();
    auto finish = [isLockUI, callback = std::move(doneCallback)] {
        if (callback) callback();
        if (isLockUI && UILocker::Instance) UILocker::Instance->Unlock();
    };
    if (!objMove) {
        // Without a rig to move the glide cannot end, and a caller waiting behind the cover would
        // wait for ever; arrive at once instead.
        finish();
        return;
    }
    engine::Tweens::MoveY(objMove, oriMoveObjPos.y, isLockUI ? moveResetTimeLocked : moveResetTime,
                          engine::Space::World)
        .SetEase(moveResetEase)
        .OnComplete(std::move(finish));
}

void MyCamera::Shake() {
    if (CameraShake* shake = cameraShake.Get()) shake->Shake();
}

void MyCamera::SetYPos(float y) {
    engine::GameObject* mover = objMove.Get();
    if (!mover) return;
    const engine::Vector3 p = mover->transform().Position();
    mover->transform().SetPosition({p.x, y, p.z});
}

}  // namespace game
