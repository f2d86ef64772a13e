#pragma once

#include "engine/core/Engine.h"
#include "game/gameplay/IHitPlayer.h"
#include "game/look/ShakeObjConfig.h"

namespace game {

/// A block that wobbles vertically when the player body touches it.
class BlockRound : public engine::Component, public IHitPlayer {
public:
    ShakeObjConfig shakeCfg;  ///< the wobble

    /// Wobbles the block's own object.
    void OnHitPlayer() override;
};

}  // namespace game
