#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/services/AudioKey.h"

namespace engine {
class Collider2D;
}

namespace game {

/// The body the player steers. It moves itself every frame (constant downward acceleration,
/// an upward speed set anew on every bounce, sideways speed from the steering buttons), decides
/// what a touched object means by its tag, and reports stars, deaths and the win to the current
/// mode controller. A body with `inMenu` set only bounces: no steering, camera, sound or deaths.
/// Speeds are world units per second, accelerations world units per second squared.
class MyPlayer : public engine::Component {
public:
    const engine::Template* brokeEffectPrefab = nullptr;  ///< effect created where the body dies or wins
    float waitReviveTime = 0.0f;                          ///< real seconds between the death or win and its report
    bool inMenu = false;       ///< decorates the menu: no steering, camera reaction, walls or destroy blocks
    float vAcc = 9.15f;        ///< downward acceleration
    float vInitVel = 0.0f;     ///< vertical speed given by a reset or revive
    float vBounceVel = 8.03f;  ///< vertical speed given by every bounce
    float hAccelerate = 0.0f;  ///< sideways acceleration while a steering button is held
    float hDecelerate = 0.0f;  ///< sideways deceleration while no steering button is held
    float hMaxVel = 0.0f;      ///< cap on the sideways speed while a button is held
    float hImpulseVel = 0.0f;  ///< sideways speed set when a button is pressed
    /// The body's picture, on a child: each bounce squashes and stretches it (the collider keeps
    /// its size and place, so the feel changes nothing of the motion). May be empty.
    engine::Ref<engine::GameObject> objLook;
    float lookRadius = 0.3f;                               ///< half the picture's height: it squashes onto its bottom
    const engine::Template* bounceEffectPrefab = nullptr;  ///< a puff under the body on each bounce

    /// The body created last.
    static inline constinit thread_local engine::Ref<MyPlayer> Instance;

    /// Initial vertical speed, no sideways speed, object active; the direction is kept.
    void ResetPlayer();
    /// Puts the body `offsetY` above the block it last bounced on, then resets it.
    void RevivePlayer(float offsetY);
    /// Ends the run as a death (false) or a win (true); the outcome is reported after
    /// `waitReviveTime` seconds of real time, so also while the game is paused.
    void KillPlayer(bool isSuccess);

    /// A falling body touched a "bounce" object: camera, sound, then the bounce speed.
    void OnBounce(engine::Collider2D& collider);
    /// A destroy block or a wall was touched: the death sound, then a kill.
    void OnHitDestroy(engine::Collider2D& collider);
    /// The win rope was touched: the pass sound, then a winning kill.
    void OnHitWinRope(engine::Collider2D& collider);
    /// A star was touched: reported to the mode controller at once.
    void OnHitStar(engine::Collider2D& collider);

    /// A steering button was pressed this frame (forwards to UserInput).
    [[nodiscard]] bool GetKeyDown(int keyCode) const;
    /// A steering button is held (forwards to UserInput).
    [[nodiscard]] bool GetKey(int keyCode) const;

    /// Current vertical speed, positive upward.
    [[nodiscard]] float VVel() const { return vVel; }
    /// Current sideways speed, a magnitude.
    [[nodiscard]] float HVel() const { return hVel; }
    /// Sideways direction of the last press, (0, 0) before any.
    [[nodiscard]] engine::Vector2 HDir() const { return hDir; }
    /// Sets the sideways direction a press last gave (a replay starts the body as the recorded one was).
    void SetHDir(engine::Vector2 dir) { hDir = dir; }
    /// World position of the block last bounced on (its pivot).
    [[nodiscard]] engine::Vector3 LastContactPoint() const { return lastContactPoint; }

private:
    void Awake() override { Instance = this; }
    void Start() override { ResetPlayer(); }
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    static void PlaySound(AudioKey key);
    /// The landing: squash onto the block, stretch as it leaves, settle round; and the puff.
    void PlayBounceFeel();
    static void Report(bool isSuccess);

    float vVel = 0.0f;
    float hVel = 0.0f;
    engine::Vector2 hDir{0.0f, 0.0f};
    engine::Vector3 lastContactPoint{0.0f, 0.0f, 0.0f};
};

}  // namespace game
