#include <gtest/gtest.h>

#include <optional>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/data/Levels.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/ReplayBook.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/ui/PopupManager.h"
#include "tests/game/levels/LevelRun.h"

namespace {

using game::Replay;

game::NormalModeController* Controller(engine::Engine& e) {
    return e.FindComponent<game::NormalModeController>();
}

bool PassShown() {
    const game::PopupManager* popups = game::PopupManager::Instance.Get();
    if (!popups) return false;
    for (game::PopupBase* popup : popups->ActivePopups()) {
        if (dynamic_cast<game::PopupPlayPassNormalMode*>(popup) && !popup->IsClosing()) return true;
    }
    return false;
}

/// Runs ticks until the pass popup shows and no replay plays; false if that never comes.
bool StepUntilPass(engine::Engine& e, int limit) {
    for (int i = 0; i < limit; ++i) {
        const game::NormalModeController* c = Controller(e);
        if (PassShown() && c && !c->Watching()) return true;
        e.Tick();
    }
    return false;
}

/// Every numbered level, won by its recorded trace through the input queue, is recorded as a replay;
/// watching it again from the pass popup (a tap on "Replay", through the driver) and playing it on a
/// game just started give the same run tick for tick: the same outcome, stars, distance and ticks.
class LevelReplays : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplays, PlayingTheRecordedRunBackGivesTheSameRun) {
    const int level = GetParam();
    const game::LevelTrace* trace = game::TraceOfLevel(level);
    ASSERT_NE(trace, nullptr);
    std::optional<Replay> recorded;
    {
        levels::OwnGame game;
        game::MyStorage::Instance->NormalLevelData().SetLvlStar(level, 0);
        levels::LevelRun run(game.engine, level);
        ASSERT_TRUE(run.Started());
        run.Replay(*trace);
        ASSERT_TRUE(StepUntilPass(game.engine, 300));
        game::NormalModeController* controller = Controller(game.engine);
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->Recorder().Finished());
        recorded = controller->Recorder().Result();
        EXPECT_TRUE(recorded->outcome.won);
        EXPECT_EQ(recorded->outcome.stars, 3);
        // The trace counts to the report of the win, a second after the touch.
        EXPECT_GT(recorded->outcome.ticks, trace->frames - 90);
        EXPECT_LE(recorded->outcome.ticks, trace->frames);
        EXPECT_GT(recorded->outcome.distance, 0);
        // It is kept as the level's best, and reads back whole.
        const std::optional<Replay> kept = game::ReplayBook::Best(recorded->identity);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, *recorded);
        EXPECT_LT(recorded->Encode().size(), 600u) << "a level's replay is a few hundred bytes";

        // Watched again from the pass popup: the watch is recorded too, and is the same run.
        backends::HeadlessRenderer renderer(game.engine.ScreenWidth(), game.engine.ScreenHeight());
        app::Driver driver(game.engine, renderer, game.settings, [] { return game::DescribeGameState(); });
        game.engine.Step(60);  // the stars land
        const auto click = nlohmann::ordered_json::parse(
            driver.HandleLine(R"({"cmd":"click","target":"PopupPlayPassNormalMode/Content/BtnWatchReplay"})"));
        ASSERT_EQ(click.value("ok", false), true) << click.dump();
        bool watching = false;
        for (int i = 0; i < 120 && !watching; ++i) {
            game.engine.Tick();
            watching = Controller(game.engine)->Watching();
        }
        ASSERT_TRUE(watching);
        ASSERT_TRUE(StepUntilPass(game.engine, recorded->outcome.ticks + 400));
        const game::ReplayRecorder& watched = Controller(game.engine)->Recorder();
        ASSERT_TRUE(watched.Finished());
        EXPECT_EQ(watched.Result(), *recorded);
        EXPECT_EQ(watched.Track(), controller->Recorder().Track());
        game.engine.ui().SetMeasureRenderer(nullptr);
    }
    {
        // Played on a game just started, as the command line's --replay does.
        levels::OwnGame game;
        game::ReplayPlayback::Pending = *recorded;
        game::NormalModeController::SelectedLvl = level;
        game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
        ASSERT_TRUE(StepUntilPass(game.engine, recorded->outcome.ticks + 1500));
        const game::ReplayRecorder& played = Controller(game.engine)->Recorder();
        ASSERT_TRUE(played.Finished());
        EXPECT_EQ(played.Result(), *recorded);
        // A watch stores nothing: no level unlocked, no replay kept.
        EXPECT_EQ(game::MyStorage::Instance->NormalLevelData().GetLvlStar(level + 1), -1);
        EXPECT_FALSE(game::ReplayBook::Best(recorded->identity).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(NumberedLevels, LevelReplays, ::testing::Range(1, game::NumberedLevels().NLevels() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
