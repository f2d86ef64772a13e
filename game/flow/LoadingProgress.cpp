/*
 * Stretches the loading bar to the share of the wait already passed.
 */
#include "game/flow/LoadingProgress.h"

#include "engine/ui/RectTransform.h"
#include "game/flow/LoadingScreen.h"

namespace game {

void LoadingProgress::Update() {
    LoadingScreen* s = screen.Get();
    engine::RectTransform* f = fill.Get();
    if (!s || !f) return;
    // A wait of zero shows a full bar and avoids the division; 0.75 of 1.5 seconds gives 0.5.
    const float t = s->loadingTime > 0.0f ? engine::Clamp01(s->Elapsed() / s->loadingTime) : 1.0f;
    f->anchorMax = {t, 1.0f};
}

}  // namespace game
