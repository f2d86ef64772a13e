#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ModeTable.h"
#include "game/data/MyStorage.h"
#include "game/flow/DontDestroyOnLoadObj.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/ui/GUITab.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupManager.h"
#include "tests/support/GameFixture.h"

namespace menutest {

inline constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
inline constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);

/// A mode controller that does nothing, so a started game stays light.
class IdleMode : public engine::Component {};
inline const engine::Template kIdleMode("IdleMode", [](engine::GameObject& root) { root.AddComponent<IdleMode>(); });

/// The real game, started fresh (the menu music counts as never played), with idle mode controllers.
class MenuFixture : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::ModeTable() = {{game::GameMode::Normal, &kIdleMode},
                             {game::GameMode::Endless, &kIdleMode},
                             {game::GameMode::EditLevel, &kIdleMode},
                             {game::GameMode::PreviewLevel, &kIdleMode}};
    }

    /// Starts the game; the services get a store when the loading scene made none.
    void Launch(const game::GameConfig& config = {}) {
        StartGame(config);
        if (!game::MyStorage::Instance) {
            engine::GameObject& obj = engine_.CreateObject("Storage");
            obj.AddComponent<game::DontDestroyOnLoadObj>();
            obj.AddComponent<game::MyStorage>();
        }
    }
    /// Runs to the menu and on until its cover has faded.
    void EnterMenu() {
        ASSERT_TRUE(StepUntilScene(kMenu));
        engine_.Step(70);
    }
    /// Loads the menu again as a return from a game with this navigation mode would.
    void ReturnToMenu(game::NavGameMode nav) {
        game::GameModeController::CurrentNavMode = nav;
        engine_.LoadScene(kMenu);
        engine_.Step(40);
    }
    /// Presses and releases the first finger on an object's centre, one frame each.
    void Click(engine::GameObject& obj) {
        const auto center = engine_.ui().ScreenCenterOf(obj);
        ASSERT_TRUE(center.has_value()) << obj.name;
        for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
            engine::InputEvent e;
            e.type = type;
            e.position = *center;
            engine_.input().Push(e);
            engine_.Tick();
        }
    }
    /// Clicks the object found by a path of names.
    void Click(const std::string& path) {
        engine::GameObject* obj = engine_.Find(path);
        ASSERT_NE(obj, nullptr) << path;
        Click(*obj);
    }
    /// The open game-modes popup on top of the stack, or null.
    static game::PopupGameModes* OpenModes() {
        game::PopupManager* manager = game::PopupManager::Instance.Get();
        if (manager == nullptr || manager->ActivePopups().empty()) return nullptr;
        return dynamic_cast<game::PopupGameModes*>(manager->ActivePopups().back());
    }
    static size_t OpenPopupCount() {
        game::PopupManager* manager = game::PopupManager::Instance.Get();
        return manager ? manager->ActivePopups().size() : 0;
    }
    /// Replaces the normal-mode stars (entry i is level i + 1).
    static void SetStars(std::vector<int32_t> stars) {
        ASSERT_NE(game::MyStorage::Instance.Get(), nullptr);
        game::MyStorage::Instance->NormalLevelData().listLevelStar = std::move(stars);
    }
};

}  // namespace menutest
