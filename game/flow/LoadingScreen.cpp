/*
 * Waits out what is left of the loading time, then has the shared scene loader open the menu.
 */
#include "game/flow/LoadingScreen.h"

#include "game/flow/SceneIdEnum.h"
#include "game/flow/UILocker.h"

namespace game {

void LoadingScreen::Start() {
    StartRoutine(OpenMenuAfterWait());
}

engine::Routine LoadingScreen::OpenMenuAfterWait() {
    // With 1.5 seconds set and 0.5 already shown, this waits 1; with 2 shown, not at all.
    if (loadingTime > shownBefore) co_await engine::WaitSeconds{loadingTime - shownBefore};
    if (UILocker* locker = UILocker::Instance.Get()) locker->LoadScene(SceneIdEnum::MENU);
}

}  // namespace game
