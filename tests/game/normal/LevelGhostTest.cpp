#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/data/Levels.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/ReplayBook.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/ui/PopupManager.h"
#include "tests/game/levels/LevelRun.h"

namespace {

using game::Replay;

game::NormalModeController* Controller(engine::Engine& e) {
    return e.FindComponent<game::NormalModeController>();
}

/// Wins a level with its trace from the menu; the attempt's recording once the win is reported.
Replay WinWithTrace(levels::OwnGame& game, int level, const std::function<void(int frame)>& each = {}) {
    const game::LevelTrace* trace = game::TraceOfLevel(level);
    levels::LevelRun run(game.engine, level);
    EXPECT_TRUE(run.Started());
    size_t next = 0;
    while (run.Frame() < trace->frames) {
        while (next < trace->events.size() && trace->events[next].frame <= run.Frame() + 1)
            run.Apply(trace->events[next++]);
        run.Tick();
        if (each) each(run.Frame());
    }
    EXPECT_TRUE(run.WinReported());
    return Controller(game.engine)->Recorder().Result();
}

/// Captures the log lines written while it lives, routine ones (info) too.
struct LogCapture {
    LogCapture()
        : old(engine::log::SetSink([this](engine::log::Level, std::string_view line) { (lines << line) << '\n'; })),
          oldLevel(engine::log::GetLevel()) {
        engine::log::SetLevel(engine::log::Level::Info);
    }
    ~LogCapture() {
        engine::log::SetLevel(oldLevel);
        engine::log::SetSink(std::move(old));
    }
    std::ostringstream lines;
    engine::log::Sink old;
    engine::log::Level oldLevel;
};

// Once a level is won, the next attempt shows the ghost of that run beside the body: it moves as the
// kept body moved, has no collider, and the attempt plays exactly as it would without it.
TEST(LevelGhost, TheBestRunsGhostClimbsBesideTheBodyAndChangesNothingOfTheGame) {
    constexpr int kLevel = 5;
    levels::OwnGame game;
    game::MyStorage::Instance->NormalLevelData().SetLvlStar(kLevel, 0);
    const Replay first = WinWithTrace(game, kLevel);
    ASSERT_TRUE(game::ReplayBook::BestTrack(first.identity).has_value());
    game.engine.Step(60);
    game::GameModeController::ExitGame();
    for (int i = 0; i < 600 && game.engine.ActiveScene() != 1; ++i) game.engine.Tick();

    float furthest = 0.0f;
    int shown = 0;
    const Replay second = WinWithTrace(game, kLevel, [&](int frame) {
        const game::GhostBody* ghost = Controller(game.engine)->Ghost();
        ASSERT_NE(ghost, nullptr) << "frame " << frame;
        EXPECT_TRUE(ghost->gameObject().GetComponentsInChildren<engine::Collider2D>(true).empty());
        if (ghost->Showing()) {
            ++shown;
            furthest = std::max(furthest, ghost->transform().Position().y);
        }
        // The same trace on the same start: the ghost stands where the body is.
        const engine::GameObject* body = Controller(game.engine)->CurrentPlayer();
        if (ghost->Showing() && body && body->ActiveInHierarchy()) {
            EXPECT_NEAR(ghost->transform().Position().y, body->transform().Position().y, 0.35f) << "frame " << frame;
        }
    });
    EXPECT_GT(shown, first.outcome.ticks * 9 / 10);
    EXPECT_GT(furthest, 5.0f);
    EXPECT_EQ(second, first);  // the ghost changed nothing
}

// The pause popup's switch takes the ghost away at once, and no attempt after shows one until it is on again.
TEST(LevelGhost, ThePausePopupsSwitchTakesTheGhostAway) {
    levels::OwnGame game;
    game::MyStorage::Instance->NormalLevelData().SetLvlStar(2, 0);
    WinWithTrace(game, 2);
    game.engine.Step(60);
    game::GameModeController::ExitGame();
    for (int i = 0; i < 600 && game.engine.ActiveScene() != 1; ++i) game.engine.Tick();
    backends::HeadlessRenderer renderer(game.engine.ScreenWidth(), game.engine.ScreenHeight());
    app::Driver driver(game.engine, renderer, game.settings, [] { return game::DescribeGameState(); });
    const auto send = [&driver](const nlohmann::ordered_json& cmd) {
        return nlohmann::ordered_json::parse(driver.HandleLine(cmd.dump()));
    };
    {
        levels::LevelRun run(game.engine, 2);
        ASSERT_TRUE(run.Started());
        game.engine.Step(40);  // the cover fades
        ASSERT_NE(Controller(game.engine)->Ghost(), nullptr);
        EXPECT_TRUE(Controller(game.engine)->Ghost()->Showing());
        ASSERT_EQ(send({{"cmd", "click"}, {"target", "GameplayUI/BtnPause"}})["ok"], true);
        game.engine.Step(20);
        EXPECT_EQ(send({{"cmd", "find"}, {"target", "PopupPause/Content/BtnGhost/Label"}})["text"], "Ghost: on");
        ASSERT_EQ(send({{"cmd", "click"}, {"target", "PopupPause/Content/BtnGhost"}})["ok"], true);
        EXPECT_EQ(send({{"cmd", "find"}, {"target", "PopupPause/Content/BtnGhost/Label"}})["text"], "Ghost: off");
        EXPECT_EQ(game.settings.GetInt("KEY_IS_GHOST_ON", -1), 0);
        EXPECT_FALSE(Controller(game.engine)->Ghost()->Showing());
        ASSERT_EQ(send({{"cmd", "click"}, {"target", "PopupPause/Content/BtnHome"}})["ok"], true);
        for (int i = 0; i < 600 && game.engine.ActiveScene() != 1; ++i) game.engine.Tick();
    }
    levels::LevelRun run(game.engine, 2);
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(Controller(game.engine)->Ghost(), nullptr);
    game.engine.ui().SetMeasureRenderer(nullptr);
}

// A stored replay that is damaged, or of another level, is ignored with a log line: no ghost shows and
// nothing plays it; the next win puts a whole one in its place.
TEST(LevelGhost, ADamagedOrForeignStoredReplayIsIgnoredWithALogLine) {
    Replay levelOne;
    {
        levels::OwnGame game;
        levelOne = WinWithTrace(game, 1);
    }
    levels::OwnGame game;
    std::string damaged = levelOne.ToText();
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'Q' ? 'R' : 'Q';
    game.settings.SetString("KEY_REPLAY_LEVEL_1", damaged);
    game.settings.SetString("KEY_GHOST_LEVEL_1", "bm90IGEgdHJhY2s=");
    game.settings.SetString("KEY_REPLAY_LEVEL_2", levelOne.ToText());  // level 1's run under level 2's key
    LogCapture log;
    EXPECT_FALSE(game::ReplayBook::Best(levelOne.identity).has_value());
    const auto levelTwo = game::ReplayIdentity::Numbered(2, game::NumberedLevels().ContentHash(2));
    EXPECT_FALSE(game::ReplayBook::Best(levelTwo).has_value());
    EXPECT_NE(log.lines.str().find("warn replay: KEY_REPLAY_LEVEL_1 is ignored: damaged"), std::string::npos)
        << log.lines.str();
    EXPECT_NE(log.lines.str().find("warn replay: KEY_REPLAY_LEVEL_2 is ignored: a replay of level 1, not of level 2"),
              std::string::npos)
        << log.lines.str();
    {
        levels::LevelRun run(game.engine, 1);
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(Controller(game.engine)->Ghost(), nullptr);
    }
    game::GameModeController::ExitGame();
    for (int i = 0; i < 600 && game.engine.ActiveScene() != 1; ++i) game.engine.Tick();
    const Replay won = WinWithTrace(game, 1);
    const std::optional<Replay> kept = game::ReplayBook::Best(levelOne.identity);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, won);
}

// A window resized during the run changes the view it was played in: the win counts, the run is not kept.
TEST(LevelGhost, ARunWhoseScreenChangedShapeIsNotKept) {
    levels::OwnGame game;
    LogCapture log;
    const Replay run = WinWithTrace(game, 1, [&](int frame) {
        if (frame == 100) game.engine.SetScreenSize(600, 960);
    });
    EXPECT_TRUE(run.outcome.won);
    EXPECT_FALSE(game::ReplayBook::Best(run.identity).has_value());
    EXPECT_EQ(game::MyStorage::Instance->NormalLevelData().GetLvlStar(1), 3);
    EXPECT_NE(log.lines.str().find("the screen changed shape"), std::string::npos) << log.lines.str();
    auto* pass = game.engine.FindComponent<game::PopupPlayPassNormalMode>();
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(pass->btnWatch.Get(), nullptr);
    EXPECT_FALSE(pass->btnWatch->interactable);
}

}  // namespace
