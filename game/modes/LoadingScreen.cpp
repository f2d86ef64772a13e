/*
 * Waits loadingTime seconds in a coroutine begun at start, then has the UILocker load the menu;
 * without a locker nothing happens.
 */
#include "game/modes/LoadingScreen.h"

#include "game/modes/SceneIdEnum.h"
#include "game/modes/UILocker.h"

namespace game {

void LoadingScreen::Start() {
    StartRoutine(OpenMenuAfterWait());
}

engine::Routine LoadingScreen::OpenMenuAfterWait() {
    co_await engine::WaitSeconds{loadingTime};
    if (UILocker* locker = UILocker::Instance.Get()) locker->LoadScene(SceneIdEnum::MENU);
}

}  // namespace game
