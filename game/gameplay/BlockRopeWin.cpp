/*
 * Hides the rope picture on a hit and spawns the effect, if set, unparented at the rope's
 * position.
 */
#include "game/gameplay/BlockRopeWin.h"

namespace game {

void BlockRopeWin::OnHitPlayer() {
    if (engine::SpriteRenderer* rope = ropeImage.Get()) rope->SetEnabled(false);
    if (ropeBrokeEffect) engine().Instantiate(*ropeBrokeEffect, transform().Position(), 0.0f, nullptr);
}

}  // namespace game
