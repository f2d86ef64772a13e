#pragma once

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/IHitPlayer.h"

namespace game {

/// The win rope: snaps when the player body touches it (the picture vanishes, the collider stays).
class BlockRopeWin : public engine::Component, public IHitPlayer {
public:
    engine::Ref<engine::SpriteRenderer> ropeImage;      ///< the rope picture, hidden when touched
    const engine::Template* ropeBrokeEffect = nullptr;  ///< the effect of the rope snapping

    /// Hides the rope and leaves the snapping effect.
    void OnHitPlayer() override;
};

}  // namespace game
