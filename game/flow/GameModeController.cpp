/*
 * Carries the chosen mode across a scene load in static variables. StartGame stores it and
 * requests the gameplay scene, whose host reads it in Start and instantiates the matching template
 * under itself.
 */
#include "game/flow/GameModeController.h"

#include "game/flow/SceneIdEnum.h"
#include "game/flow/UILocker.h"
#include "game/util/PoolsManager.h"

namespace game {

void GameModeController::StartGame(GameMode gameMode, NavGameMode navGameMode) {
    CurrentMode = gameMode;
    CurrentNavMode = navGameMode;
    if (PoolsManager* pools = PoolsManager::Instance.Get()) pools->DespawnAll();
    if (UILocker* locker = UILocker::Instance.Get()) locker->LoadScene(SceneIdEnum::GAMEPLAY);
}

void GameModeController::ExitGame() {
    if (CurrentNavMode == NavGameMode::PreviewCustom) {
        // Changing the navigation mode to CustomLocal makes the next exit lead to the menu instead
        // of the editor again.
        StartGame(GameMode::EditLevel, NavGameMode::CustomLocal);
        return;
    }
    if (UILocker* locker = UILocker::Instance.Get()) locker->LoadScene(SceneIdEnum::MENU);
}

void GameModeController::Awake() {
    Instance = this;
}

void GameModeController::Start() {
    for (const CfgGameModePrefab& cfg : cfgGameModePrefabs) {
        if (cfg.mode != CurrentMode) continue;
        if (!cfg.prefab) break;
        engine::GameObject& modeRoot = engine().Instantiate(*cfg.prefab, &transform());
        if (IGameMode* mode = modeRoot.GetComponent<IGameMode>()) {
            // IGameMode is not a component, so the reference is also given the object's component
            // side, found by a cross-cast.
            currentModeController = engine::Ref<IGameMode>(mode, dynamic_cast<engine::Component*>(mode));
        }
        return;
    }
}

}  // namespace game
