/*
 * Moves the body by hand each frame and turns trigger contacts into bounces, stars, deaths and
 * wins. OnTriggerEnter2D picks a handler by tag and falling state; a bounce sets the speed that
 * Update then integrates. Deaths and wins meet in KillPlayer, which hides the body and the
 * gameplay UI and schedules Report, and Report tells the mode controller and shows the UI again.
 * The camera, audio, input and controller singletons are tested for null before use, so the body
 * also runs without them.
 */
#include "game/gameplay/MyPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/IHitPlayer.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyTween.h"
#include "game/gameplay/UserInput.h"
#include "game/modes/GameModeController.h"
#include "game/modes/GameplayScene.h"
#include "game/services/MyAudioManager.h"

namespace game {

namespace {

// Tags of the level objects the body reacts to (interned once, compared as integers).
const engine::Tag kTagBounce{"bounce"};
const engine::Tag kTagDestroyBlock{"destroy_block"};
const engine::Tag kTagWall{"wall"};
const engine::Tag kTagWinRope{"win_rope"};
const engine::Tag kTagStar{"star"};

}  // namespace

void MyPlayer::ResetPlayer() {
    vVel = vInitVel;
    hVel = 0.0f;
    gameObject().SetActive(true);
}

void MyPlayer::RevivePlayer(float offsetY) {
    // Before the first bounce lastContactPoint is still the origin, so a revive then lands at (0,
    // offsetY, 0).
    transform().SetPosition({lastContactPoint.x, lastContactPoint.y + offsetY, lastContactPoint.z});
    ResetPlayer();
}

void MyPlayer::Update() {
    const float dt = engine().DeltaTime();
    engine::Transform& t = transform();

    // Position first, with the speed of the previous frame; then the speed.
    t.Translate({0.0f, vVel * dt, 0.0f}, engine::Space::Self);
    // With the default speeds and dt = 0.02, a bounce first rises 8.03 * 0.02 = 0.1606, then slows
    // to 8.03 - 0.183 = 7.847.
    vVel -= vAcc * dt;

    if (inMenu) return;
    if (GetKeyDown(UserInput::KEY_LEFT)) {
        hDir = {-1.0f, 0.0f};
        // The press replaces the current sideways speed instead of adding to it, so a reversal
        // needs no braking.
        hVel = hImpulseVel;
    }
    // Applied second, so a right press wins over a left press in the same frame.
    if (GetKeyDown(UserInput::KEY_RIGHT)) {
        hDir = {1.0f, 0.0f};
        hVel = hImpulseVel;
    }
    // Moving before the speed changes means a press travels its first frame at exactly
    // hImpulseVel.
    t.Translate({hDir.x * hVel * dt, hDir.y * hVel * dt, 0.0f}, engine::Space::Self);
    // Either button speeds the body up along hDir, which follows the last press: with left still
    // held after a right press and release, it keeps going right.
    if (GetKey(UserInput::KEY_LEFT) || GetKey(UserInput::KEY_RIGHT)) {
        hVel = std::min(hMaxVel, hVel + hAccelerate * dt);
    } else {
        // Stopping at 0 keeps hVel a magnitude; a negative value would push the body against hDir.
        hVel = std::max(0.0f, hVel - hDecelerate * dt);
    }
}

void MyPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& obj = other.gameObject();
    bool counts = false;
    // Bounce and destroy blocks react to a falling body alone, so one jumping up from below passes
    // them without effect.
    if (vVel < 0.0f) {  // falling; a speed of exactly 0 is not
        if (obj.CompareTag(kTagBounce)) {
            OnBounce(other);
            counts = true;
        } else if (obj.CompareTag(kTagDestroyBlock) && !inMenu) {
            OnHitDestroy(other);
            counts = true;
        }
    }
    // Walls, the win rope and stars are tested whichever way the body moves vertically.
    if (!counts) {
        if (obj.CompareTag(kTagWall)) {
            if (!inMenu) {
                OnHitDestroy(other);
                counts = true;
            }
        } else if (obj.CompareTag(kTagWinRope)) {
            OnHitWinRope(other);
            counts = true;
        } else if (obj.CompareTag(kTagStar)) {
            OnHitStar(other);
            counts = true;
        }
    }
    if (!counts) return;
    // The object hears of the hit after the body has reacted, so on a death or win the body is
    // already inactive here.
    if (IHitPlayer* hit = obj.GetComponent<IHitPlayer>()) hit->OnHitPlayer();
}

void MyPlayer::OnBounce(engine::Collider2D& collider) {
    engine::GameObject& block = collider.gameObject();
    if (!inMenu) {
        if (MyCamera* cam = MyCamera::Instance.Get()) {
            if (engine::GameObject* shake = cam->objShake.Get()) MyTween::ShakeObjVertical(*shake, cam->bounceShakeCfg);
            cam->Move(block);
        }
        PlaySound(AudioKey::PLAYER_JUMP);
    }
    vVel = vBounceVel;  // the incoming speed is discarded
    lastContactPoint = block.transform().Position();
}

void MyPlayer::OnHitDestroy(engine::Collider2D& /*collider*/) {
    PlaySound(AudioKey::PLAYER_DIE);
    KillPlayer(false);
}

void MyPlayer::OnHitWinRope(engine::Collider2D& /*collider*/) {
    PlaySound(AudioKey::PLAYER_PASS);
    KillPlayer(true);
}

void MyPlayer::OnHitStar(engine::Collider2D& /*collider*/) {
    if (GameModeController* host = GameModeController::Instance.Get()) {
        if (IGameMode* mode = host->CurrentModeController()) mode->OnCollectStar();
    }
}

void MyPlayer::KillPlayer(bool isSuccess) {
    const engine::Vector3 where = transform().Position();
    gameObject().SetActive(false);
    if (brokeEffectPrefab != nullptr) engine().Instantiate(*brokeEffectPrefab, where, 0.0f, nullptr);
    if (!isSuccess) {
        if (MyCamera* cam = MyCamera::Instance.Get()) {
            if (CameraShake* shake = cam->cameraShake.Get()) shake->Shake();
        }
    }
    if (GameplayScene* controls = GameplayScene::Instance.Get()) controls->SetGameplayUIActive(false);
    // Real time: the report comes also while the pause popup holds the game-time scale at 0. The
    // call captures no reference to the body, which its controller may destroy in the meantime.
    engine().tweens().DelayedCall(waitReviveTime, [isSuccess] { Report(isSuccess); }).SetRealtime();
}

void MyPlayer::Report(bool isSuccess) {
    // The controller as it is when the call fires.
    if (GameModeController* host = GameModeController::Instance.Get()) {
        if (IGameMode* mode = host->CurrentModeController()) {
            if (isSuccess) {
                mode->OnSuccess();
            } else {
                mode->OnFail();
            }
        }
    }
    // Undoes the hiding in KillPlayer, even when there is no controller to report to.
    if (GameplayScene* controls = GameplayScene::Instance.Get()) controls->SetGameplayUIActive(true);
}

void MyPlayer::PlaySound(AudioKey key) {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlaySound(key);
}

bool MyPlayer::GetKeyDown(int keyCode) const {
    const UserInput* input = UserInput::Instance.Get();
    // Without an input service no button reads as pressed, so the body still falls and bounces but
    // is not steered.
    return input != nullptr && input->GetKeyDown(keyCode);
}

bool MyPlayer::GetKey(int keyCode) const {
    const UserInput* input = UserInput::Instance.Get();
    return input != nullptr && input->GetKey(keyCode);
}

}  // namespace game
