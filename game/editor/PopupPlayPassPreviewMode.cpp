/*
 * Adds a star animation to the buttons and callbacks of PopupPlayFail. Each SetData restarts it:
 * the bar returns to 0, old stars go back to the pool, and after a delay the new ones fly to the
 * bar.
 */
#include "game/editor/PopupPlayPassPreviewMode.h"

#include "game/ui/FlyToProgressBar.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"

namespace game {

void PopupPlayPassPreviewMode::SetData(int stars, int maxStars, std::function<void()> replay,
                                       std::function<void()> home) {
    PopupPlayFail::SetData(std::move(replay), std::move(home));
    // Stops an animation still waiting, which would otherwise fly its stars as well.
    if (flyRoutine != 0) StopRoutine(flyRoutine);
    flyRoutine = StartRoutine(PlayFlyFx(stars, maxStars));
}

engine::Routine PopupPlayPassPreviewMode::PlayFlyFx(int stars, int maxStars) {
    if (ProgressBar* bar = progressStar.Get()) bar->SetValue(0, maxStars);
    if (ObjectPool* pool = poolStars.Get()) pool->DespawnAll();
    if (stars <= 0) co_return;
    co_await engine::WaitSeconds{scaleAnimCfg.timeScale};
    // Both are fetched again after the wait, during which either may have been destroyed.
    ProgressBar* bar = progressStar.Get();
    ObjectPool* pool = poolStars.Get();
    if (bar != nullptr && pool != nullptr) {
        MyTween::FlyToProgressBar(*bar, 0, maxStars, stars, starFlyCfg, shakeProgressCfg, *pool);
    }
    flyRoutine = 0;
}

}  // namespace game
