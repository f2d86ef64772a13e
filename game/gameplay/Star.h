#pragma once

#include "engine/core/Engine.h"
#include "game/gameplay/IHitPlayer.h"

namespace game {

/// A star: collected once, leaving an effect where it was.
class Star : public engine::Component, public IHitPlayer {
public:
    const engine::Template* brokeEffectPrefab = nullptr;  ///< the effect left where the star was collected

    /// Leaves the effect and removes the star (the body has already counted it).
    void OnHitPlayer() override;
};

}  // namespace game
