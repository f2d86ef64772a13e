/*
 * Waits in a routine started with the scene, then has the scene loader open the menu.
 */
#include "game/flow/LoadingScreen.h"

#include "game/flow/SceneIdEnum.h"
#include "game/flow/UILocker.h"

namespace game {

void LoadingScreen::Start() {
    StartRoutine(OpenMenuAfterWait());
}

engine::Routine LoadingScreen::OpenMenuAfterWait() {
    co_await engine::WaitSeconds{loadingTime};
    if (UILocker* locker = UILocker::Instance.Get()) locker->LoadScene(SceneIdEnum::MENU);
}

}  // namespace game
