#include <gtest/gtest.h>

#include <string>

#include "game/content/Levels.h"
#include "game/data/MyStorage.h"
#include "game/flow/SceneIdEnum.h"
#include "game/normal/NormalModeController.h"
#include "tests/game/levels/LevelRun.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);

/// Every numbered level is won with all three stars by its recorded trace, replayed through the
/// real steering buttons on the real game: the levels can be finished, and a change to the game
/// that alters how a level plays shows up here (then the traces are recorded anew, see
/// LevelTraceRecorderTest.cpp).
class LevelTraces : public test::GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LevelTraces, TheRecordedTraceWinsTheLevelWithAllThreeStars) {
    const int level = GetParam();
    const game::LevelTrace* trace = game::TraceOfLevel(level);
    ASSERT_NE(trace, nullptr) << "level " << level << " has no trace";
    EXPECT_EQ(trace->level, level);
    EXPECT_EQ(trace->stars, 3);

    StartGame(levels::LevelTestConfig());
    ASSERT_TRUE(StepUntilScene(kMenu, 1200));
    // The levels up to this one are unlocked, as when the player got here.
    ASSERT_NE(game::MyStorage::Instance.Get(), nullptr);
    game::NormalLevelData& data = game::MyStorage::Instance->NormalLevelData();
    for (int n = 1; n <= level; ++n) data.SetLvlStar(n, 0);

    levels::LevelRun run(engine_, level);
    ASSERT_TRUE(run.Started());
    run.Replay(*trace);

    EXPECT_TRUE(run.TouchedWinRope());
    EXPECT_TRUE(run.WinReported()) << "no pass popup after " << run.Frame() << " frames";
    EXPECT_EQ(run.StarsTaken(), 3);
    EXPECT_EQ(data.GetLvlStar(level), 3);
    if (level < game::NumberedLevels().NLevels()) {
        EXPECT_EQ(data.GetLvlStar(level + 1), 0);  // unlocked, no stars yet
    }
}

INSTANTIATE_TEST_SUITE_P(NumberedLevels, LevelTraces, ::testing::Range(1, game::NumberedLevels().NLevels() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
