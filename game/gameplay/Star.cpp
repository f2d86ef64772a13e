#include "game/gameplay/Star.h"

namespace game {

void Star::OnHitPlayer() {
    // Its object goes only at the end of the frame; a second contact before then must not leave a second effect.
    if (gameObject().IsDestroyPending()) return;
    if (brokeEffectPrefab) engine().Instantiate(*brokeEffectPrefab, transform().Position(), 0.0f, nullptr);
    engine().Destroy(gameObject());
}

}  // namespace game
