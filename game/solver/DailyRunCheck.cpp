/*
 * Checks a daily climb by running the game itself: it builds an engine with the game's scenes,
 * ticks it to the menu, starts endless mode with the replay pending, and watches the distance.
 * What to play is handed over through static state, which SavedModes captures beforehand and puts
 * back on every way out. The climb ends at the claim, at the first fall, at the end of the replay
 * or at the time limit, whichever is met first.
 */
#include "game/solver/DailyRunCheck.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/content/Scenes.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/look/UiKit.h"

namespace game::solver {

namespace {

constexpr int kBootTicks = 1200;  // far more than the loading wait and a scene load take
constexpr int kTicksPerTimeCheck = 256;

DailyRunCheck Refuse(std::string reason, int distance = 0) {
    return {false, distance, std::move(reason)};
}

/// The mode state a play changes, put back when it ends.
struct SavedModes {
    // Read from the statics on construction, so the object has to exist before the daily climb is
    // set up.
    GameMode mode = GameModeController::CurrentMode;
    NavGameMode navMode = GameModeController::CurrentNavMode;
    bool daily = EndlessModeController::DailyClimb;
    ~SavedModes() {
        GameModeController::CurrentMode = mode;
        GameModeController::CurrentNavMode = navMode;
        EndlessModeController::DailyClimb = daily;
        // Cleared, not restored: a replay that was never picked up must not start playing in a
        // later game.
        ReplayPlayback::Pending.reset();
    }
};

std::string Metres(int metres) {
    return std::to_string(metres) + " m";
}

}  // namespace

DailyRunCheck CheckDailyRun(int date, std::string_view replayText, int claimedMetres, const DailyRunLimits& limits) {
    if (replayText.empty()) return Refuse("there is no replay");
    if (replayText.size() > limits.maxTextBytes) return Refuse("the replay is too large");
    if (claimedMetres <= 0) return Refuse("the claimed distance is not a climb");
    ReplayDecoded decoded = Replay::FromText(replayText);
    if (!decoded.replay) return Refuse("the replay cannot be read: " + decoded.reason);
    Replay replay = std::move(*decoded.replay);
    if (std::string why = replay.CheckCourse(ReplayIdentity::Daily(date)); !why.empty()) {
        return Refuse("the replay is " + why);
    }
    if (replay.ScreenTallerThanAPhone()) return Refuse("the replay was played on a screen taller than a phone's");
    if (static_cast<int64_t>(replay.ticks.size()) > limits.maxTicks) {
        return Refuse("the replay runs longer than allowed");
    }
    // Only the climb up to the first fall counts: without its revives the run ends there.
    replay.revives.clear();
    // Counted now because the replay is moved into Pending further down, after which its ticks can
    // no longer be relied on here.
    const int ticks = static_cast<int>(replay.ticks.size());

    const auto started = std::chrono::steady_clock::now();
    // Declared before the engine and so destroyed after it: the old modes return only once the
    // engine is gone.
    const SavedModes saved;
    // The engine gets only a pointer to this store, so the store is declared first and outlives
    // it.
    engine::MemorySettingsStore settings;
    engine::EngineConfig config;
    config.screenWidth = replay.screenWidth;
    config.screenHeight = replay.screenHeight;
    engine::Engine engine(config);
    engine.SetSettings(&settings);
    engine.SetMaxViewportAspect(kit::kWidestViewAspect);  // as the game shows its view
    GameConfig gameConfig;
    gameConfig.adsOffline = true;  // an interstitial would stop game time in the middle of the play
    gameConfig.levelSharing = false;
    RegisterScenes(engine, gameConfig);
    engine.LoadSceneNow(static_cast<int>(SceneIdEnum::LOADING));
    constexpr int kMenu = static_cast<int>(SceneIdEnum::MENU);
    for (int i = 0; i < kBootTicks && engine.ActiveScene() != kMenu; ++i) engine.Tick();
    if (engine.ActiveScene() != kMenu) return Refuse("the game did not reach its menu");

    // All of this is in place before the next tick, so the endless scene finds the replay and the
    // daily flag when it starts.
    ReplayPlayback::Pending = std::move(replay);
    EndlessModeController::DailyClimb = true;
    GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
    engine::Ref<EndlessModeController> controller;
    for (int i = 0; i < kBootTicks && !controller; ++i) {
        engine.Tick();
        EndlessModeController* found = engine.FindComponent<EndlessModeController>();
        // A controller that is not yet watching a replay is passed over, so an ordinary climb is
        // never measured in its place.
        if (found && found->Watching()) controller = found;
    }
    if (!controller) return Refuse("the daily climb did not start");

    // Played no further than the claim: a run that gets there counts, whatever it does afterwards.
    for (int64_t i = 0;; ++i) {
        const EndlessModeController* c = controller.Get();
        if (c == nullptr) return Refuse("the daily climb ended unexpectedly");
        // A body below its starting height counts as 0 m, which keeps negative distances out of
        // the result and the messages.
        const int distance = std::max(c->PlayerDist(), 0);
        // Tested before the fall, so a run that reaches the claim on the very tick it falls still
        // holds. With a claim of 120, a distance of 123 is reported as 120.
        if (distance >= claimedMetres) return {true, claimedMetres, {}};
        if (!c->Watching()) {
            return Refuse(
                "the run falls at " + Metres(distance) + ", short of the " + Metres(claimedMetres) + " it claims",
                distance);
        }
        // Without this stop, a run still in the air when its recorded ticks are used up would be
        // played on past its own input.
        if (controller->Playback().TicksDone(engine) >= ticks) {
            return Refuse(
                "the replay ends at " + Metres(distance) + ", short of the " + Metres(claimedMetres) + " it claims",
                distance);
        }
        // The clock is read at rounds 0, 256, 512 and so on. It started before the engine was
        // built, so time spent reaching the menu counts too.
        if (i % kTicksPerTimeCheck == 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >
                limits.maxMs) {
            return Refuse("the replay took longer to play than allowed", distance);
        }
        engine.Tick();
    }
}

}  // namespace game::solver
