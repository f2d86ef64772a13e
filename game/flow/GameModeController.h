#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/flow/CfgGameModePrefab.h"
#include "game/flow/GameMode.h"
#include "game/flow/IGameMode.h"

namespace game {

/// The mode host of the gameplay scene, and the only way into and out of a game.
class GameModeController : public engine::Component {
public:
    std::vector<CfgGameModePrefab> cfgGameModePrefabs;  ///< the mode table, one entry per mode

    /// The controller created for the current mode; null when its root has no IGameMode (the editor).
    [[nodiscard]] IGameMode* CurrentModeController() const { return currentModeController.Get(); }

    /// The mode of the game being played (lives for the whole run, never stored).
    static inline constinit thread_local GameMode CurrentMode = GameMode::Normal;
    /// Where the current game was started from.
    static inline constinit thread_local NavGameMode CurrentNavMode = NavGameMode::None;
    /// The host of the loaded gameplay scene.
    static inline constinit thread_local engine::Ref<GameModeController> Instance;

    /// Starts a game: remembers both modes, empties the bullet pool and loads the gameplay scene afresh.
    static void StartGame(GameMode gameMode, NavGameMode navGameMode);
    /// Leaves the current game: back to the editor after a test play, otherwise to the menu.
    static void ExitGame();

private:
    void Awake() override;
    void Start() override;

    engine::Ref<IGameMode> currentModeController;
};

}  // namespace game
