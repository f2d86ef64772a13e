/*
 * Starts the game on an engine, puts its static state back, and reports that state to automation.
 * SetUpGame installs the clock and the solver hooks before it registers the scenes and loads the
 * first one. ResetStaticState also writes Clock::now, so it belongs before SetUpGame: run
 * afterwards, it would drop a configured clock start. DescribeGameState only reads, and copes with
 * there being no engine.
 */
#include "game/GameSetup.h"

#include "engine/core/Engine.h"
#include "game/content/ModeTable.h"
#include "game/content/Scenes.h"
#include "game/data/Clock.h"
#include "game/editor/ChooseCustomLvlItem.h"
#include "game/editor/EditModeController.h"
#include "game/editor/LevelVerifier.h"
#include "game/editor/PreviewModeController.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/look/Materials.h"
#include "game/look/UiKit.h"
#include "game/normal/NormalModeController.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelRuns.h"
#include "game/solver/ClearCheck.h"
#include "game/solver/LevelProof.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/PopupManager.h"

namespace game {

void SetUpGame(engine::Engine& engine, const GameConfig& config) {
    if (config.clockStart) {
        // The clock runs on from the given time at the pace of the real one.
        const auto offset = *config.clockStart - std::chrono::system_clock::now();
        // The offset is measured once and captured by value. A start one hour ahead of the system
        // clock gives +1 h, which each later call adds to the system time of that moment.
        Clock::now = [offset] { return std::chrono::system_clock::now() + offset; };
    }
    RegisterMaterials();
    engine.SetMaxViewportAspect(kit::kWidestViewAspect);
    // The editor and the sharing service sit below the solver, so they are handed what they need of it.
    RegisteredLevelVerifier() = solver::VerifyLevel;
    MyOnlineDb::ProofChecker = [](const CustomLevelDataItem& level) {
        return solver::CheckProof(level, level.proof).Holds();
    };
    SharedLevelRuns::TrackMaker = [](const CustomLevelDataItem& level, const Replay& run) {
        return solver::TrackOfClear(level, run);
    };
    RegisterScenes(engine, config);
    // Loading goes by scene number, so the scenes must be registered by now.
    engine.LoadSceneNow(static_cast<int>(SceneIdEnum::LOADING));
}

void ResetStaticState() {
    GameModeController::CurrentMode = GameMode::Normal;
    GameModeController::CurrentNavMode = NavGameMode::None;
    NormalModeController::SelectedLvl = 0;
    EditModeController::LevelData.reset();
    EditModeController::CamHeightOnReturn.reset();
    PreviewModeController::LevelData.reset();
    PreviewModeController::PlayFromHeight.reset();
    PreviewModeController::NPlays = 0;
    PreviewModeController::NExits = 0;
    ChooseCustomLvlItem::ResetBlockSizes();
    MainMenuScreen::ResetPlayingBgMusic();
    Clock::now = [] { return std::chrono::system_clock::now(); };
    // BuildGameplayScene hands this table to the mode controller, so a changed entry would
    // otherwise reach the next game.
    ModeTable() = DefaultModeTable();
    ReplayPlayback::Pending.reset();
    EndlessModeController::DailyClimb = false;
}

int TicksPerFrame() {
    return ReplayPlayback::Pace();
}

nlohmann::ordered_json DescribeGameState() {
    nlohmann::ordered_json j;
    // Without a current engine the scene reads -1, the time scale 1 and the frame 0, so these keys
    // are present either way.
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
    // The engine is tested too, because TicksDone takes it by reference.
    if (const ReplayPlayback* watch = ReplayPlayback::Active(); watch && e) {
        j["replay"] = {{"course", watch->Played().identity.Describe()},
                       {"speed", watch->Speed()},
                       {"tick", watch->TicksDone(*e)},
                       {"ticks", watch->Played().ticks.size()}};
    }
    // The record's ghost is made beside the game: automation waits for it before racing it.
    if (const SharedLevelRuns* runs = SharedLevelRuns::Instance.Get(); runs && !runs->RaceReadyKey().empty()) {
        // With no key ready the field is left out, not sent empty.
        j["raceReady"] = runs->RaceReadyKey();
    }
    return j;
}

}  // namespace game
