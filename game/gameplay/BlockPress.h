#pragma once

#include "engine/core/Engine.h"
#include "game/gameplay/IHitPlayer.h"

namespace game {

/// A platform that gives under the body's bounce: its picture (a child, so the collider keeps its
/// place) dips and flattens a little, then springs back.
class BlockPress : public engine::Component, public IHitPlayer {
public:
    engine::Ref<engine::GameObject> objLook;  ///< the picture that dips
    float pressDepth = 0.14f;                 ///< how far it dips, world units
    float pressSquash = 0.82f;                ///< its height at the bottom of the dip, of its own
    float pressTime = 0.06f;                  ///< seconds down
    float releaseTime = 0.28f;                ///< seconds back up (with a little overshoot)

    /// The dip and the spring back.
    void OnHitPlayer() override;
};

}  // namespace game
