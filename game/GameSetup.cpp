#include "game/GameSetup.h"

#include "engine/core/Engine.h"
#include "game/content/Materials.h"
#include "game/content/Scenes.h"
#include "game/modes/GameModeController.h"
#include "game/modes/SceneIdEnum.h"
#include "game/services/ServiceSwitches.h"
#include "game/ui/PopupManager.h"

namespace game {

void SetUpGame(engine::Engine& engine, const GameConfig& config) {
    RegisterMaterials();
    ServiceSwitches::adsOffline = config.adsOffline;
    ServiceSwitches::signInRefused = config.signInRefused;
    RegisterScenes(engine, config);
    engine.LoadSceneNow(static_cast<int>(SceneIdEnum::LOADING));
}

nlohmann::ordered_json DescribeGameState() {
    nlohmann::ordered_json j;
    engine::Engine* e = engine::Engine::Current();
    j["scene"] = e ? e->ActiveScene() : -1;
    j["gameMode"] = static_cast<int>(GameModeController::CurrentMode);
    j["navMode"] = static_cast<int>(GameModeController::CurrentNavMode);
    j["timeScale"] = e ? e->TimeScale() : 1.0f;
    j["frame"] = e ? e->FrameCount() : 0;
    nlohmann::ordered_json popups = nlohmann::ordered_json::array();
    if (PopupManager* manager = PopupManager::Instance.Get()) {
        for (const std::string& name : manager->ActivePopupNames()) popups.push_back(name);
    }
    j["popups"] = std::move(popups);
    return j;
}

}  // namespace game
