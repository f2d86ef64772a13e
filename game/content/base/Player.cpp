#include "game/content/base/Player.h"

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Effects.h"
#include "game/gameplay/MyPlayer.h"
#include "game/look/Sprites.h"

namespace game {

namespace {

// A little inside the 0.3 picture radius: a graze of a hazard's outline is forgiven.
constexpr float kBodyRadius = 0.26f;

// Bounce: apex about 3.5 units above the block, about 1.75 s from bounce to bounce.
constexpr float kFallAcceleration = 9.15f;
constexpr float kBounceSpeed = 8.03f;

// Steering on a field 8 units wide between the walls. A tap nudges the body about 0.3 units
// (finer than any block's half width); holding reaches full speed in a sixth of a second and
// crosses the field in well under one bounce; letting go coasts about 0.85 units.
constexpr float kSideImpulse = 2.5f;
constexpr float kSideAcceleration = 12.0f;
constexpr float kSideMaxSpeed = 4.5f;
constexpr float kSideDeceleration = 12.0f;

// Real seconds the burst plays before the outcome is reported (the fail or pass popup opens).
constexpr float kReportDelay = 1.0f;

}  // namespace

const engine::Template& PlayerTemplate() {
    static const engine::Template player("Player", [](engine::GameObject& root) {
        // The picture on a child, so the landing's squash and stretch leave the collider alone.
        engine::GameObject& look = root.engine().CreateObject("Look", &root.transform());
        look.AddComponent<engine::SpriteRenderer>(sprites::PlayerBody(), drawing::kPlayer);
        auto& collider = root.AddComponent<engine::CircleCollider2D>(kBodyRadius);
        collider.SetReportsContacts(true);
        auto& body = root.AddComponent<MyPlayer>();
        body.brokeEffectPrefab = &PlayerBurstEffect();
        body.objLook = &look;
        body.lookRadius = sprites::PlayerBody()->size.y * 0.5f;
        body.bounceEffectPrefab = &BouncePuffEffect();
        body.waitReviveTime = kReportDelay;
        body.vAcc = kFallAcceleration;
        body.vInitVel = 0.0f;
        body.vBounceVel = kBounceSpeed;
        body.hAccelerate = kSideAcceleration;
        body.hDecelerate = kSideDeceleration;
        body.hMaxVel = kSideMaxSpeed;
        body.hImpulseVel = kSideImpulse;
    });
    return player;
}

}  // namespace game
