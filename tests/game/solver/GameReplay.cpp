/*
 * Plays a solver's input on a complete game and reports how it went. Numbered levels go through
 * LevelRun, while custom levels are started in preview mode and steered here by touches on the two
 * on-screen buttons. Both paths turn the input into a trace first, then allow some extra frames
 * for the win to be reported. Each call builds its own game, and an outcome that never started
 * keeps its default values.
 */
#include "tests/game/solver/GameReplay.h"

#include <memory>
#include <optional>

#include "engine/data/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/editor/PreviewModeController.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"
#include "game/ui/PopupManager.h"
#include "game/util/Tags.h"
#include "tests/game/levels/LevelRun.h"

namespace solvertest {

namespace {

constexpr int kReportFrames = 200;  // the win is reported a second of real time after the touch

// The frame count comes from the whole input and not from the last event, so a final stretch
// without a press or lift is played too.
game::LevelTrace TraceOf(const game::solver::SteerRuns& input) {
    game::LevelTrace trace;
    trace.frames = game::solver::TotalTicks(input);
    trace.events = game::solver::ToTraceEvents(input);
    return trace;
}

bool InPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body != nullptr && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

bool PreviewPassOpen() {
    const game::PopupManager* popups = game::PopupManager::Instance.Get();
    if (popups == nullptr) return false;
    for (game::PopupBase* popup : popups->ActivePopups()) {
        if (dynamic_cast<game::PopupPlayPassPreviewMode*>(popup) != nullptr) return true;
    }
    return false;
}

}  // namespace

// The win frame is read before the waiting loop, whose extra ticks would otherwise be counted in
// it. A run that missed the rope skips the wait.
ReplayOutcome ReplayNumbered(int level, const game::solver::SteerRuns& input) {
    ReplayOutcome out;
    levels::OwnGame game;
    levels::LevelRun run(game.engine, level);
    out.started = run.Started();
    if (!out.started) return out;
    const game::LevelTrace trace = TraceOf(input);
    run.Replay(trace);
    out.touchedWinRope = run.TouchedWinRope();
    out.stars = run.StarsTaken();
    if (out.touchedWinRope) out.winFrame = run.Frame();
    for (int i = 0; i < kReportFrames && out.touchedWinRope && !run.WinReported(); ++i) run.Tick();
    out.winReported = run.WinReported();
    return out;
}

ReplayOutcome ReplayCustom(const game::CustomLevelDataItem& level, const game::solver::SteerRuns& input) {
    ReplayOutcome out;
    levels::OwnGame game;
    engine::Engine& e = game.engine;
    // The level is handed over as a copy and set before StartGame, so the caller's item stays
    // untouched by the play.
    game::PreviewModeController::LevelData = std::make_shared<game::CustomLevelDataItem>(level);
    // A fixed seed gives each replay the same random sequence to start from.
    engine::Random::Global().Seed(1);
    game::GameModeController::StartGame(game::GameMode::PreviewLevel, game::NavGameMode::CustomLocal);
    const int gameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);
    // Waits at most 1200 frames for the scene and an active player; running out leaves `started`
    // false.
    for (int i = 0; i < 1200 && !(e.ActiveScene() == gameplay && InPlay()); ++i) e.Tick();
    out.started = e.ActiveScene() == gameplay && InPlay();
    const game::UserInput* steering = game::UserInput::Instance.Get();
    if (!out.started || steering == nullptr) return out;
    // Stars are counted before steering, and those gone at the end count as taken: 3 before and 1
    // after gives 2.
    const size_t stars = e.FindWithTag(game::tags::kStar).size();
    const game::LevelTrace trace = TraceOf(input);
    size_t next = 0;
    // Frames count from 1, and events due by a frame are queued before its tick. The loop ends
    // early once the player is out of play.
    for (int frame = 1; frame <= trace.frames && InPlay(); ++frame) {
        for (; next < trace.events.size() && trace.events[next].frame <= frame; ++next) {
            const game::TraceEvent& ev = trace.events[next];
            const game::UserInputButton* button =
                ev.button == "left" ? steering->btnLeft.Get() : steering->btnRight.Get();
            const std::optional<engine::Vector2> at = e.ui().ScreenCenterOf(button->gameObject());
            if (!at) continue;
            engine::InputEvent touch;
            touch.type = ev.down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
            touch.fingerId = game::TraceFinger(ev.button);
            touch.position = *at;
            e.input().Push(touch);
        }
        e.Tick();
        // Holds the last frame ticked so far, which becomes the win frame only if the pass popup
        // opens; otherwise it is set back to 0 below.
        out.winFrame = frame;
    }
    for (int i = 0; i < kReportFrames && !PreviewPassOpen(); ++i) e.Tick();
    out.winReported = PreviewPassOpen();
    out.touchedWinRope = out.winReported;
    out.stars = static_cast<int>(stars - e.FindWithTag(game::tags::kStar).size());
    if (!out.touchedWinRope) out.winFrame = 0;
    return out;
}

}  // namespace solvertest
