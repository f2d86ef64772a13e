/*
 * Passes a hit on to the shared vertical shake with this block's settings.
 */
#include "game/gameplay/BlockRound.h"

#include "game/look/MyTween.h"

namespace game {

void BlockRound::OnHitPlayer() {
    MyTween::ShakeObjVertical(gameObject(), shakeCfg);
}

}  // namespace game
