#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/data/Levels.h"
#include "game/data/MyStorage.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/SteeringBot.h"
#include "game/normal/NormalModeController.h"
#include "tests/game/levels/LevelRun.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);

/// Every numbered level is won with all three stars by its recorded trace, replayed on the real
/// game through the real input path, one finger per steering button: the levels can be finished,
/// and a change to the game that alters how a level plays shows up here (then the traces are
/// recorded anew, see LevelTraceRecorderTest.cpp).
class LevelTraces : public test::GameFixture, public ::testing::WithParamInterface<int> {
protected:
    /// The game at the menu with the levels up to this one unlocked, as when the player got here.
    /// Null (and the test failed) when the game never reached the menu with its store.
    game::NormalLevelData* Boot(int level) {
        StartGame(levels::LevelTestConfig());
        EXPECT_TRUE(StepUntilScene(kMenu, 1200));
        game::MyStorage* storage = game::MyStorage::Instance.Get();
        if (storage == nullptr) {
            ADD_FAILURE() << "no store after start-up";
            return nullptr;
        }
        game::NormalLevelData& data = storage->NormalLevelData();
        for (int n = 1; n <= level; ++n) data.SetLvlStar(n, 0);
        return &data;
    }
    static void ExpectStored(const game::NormalLevelData& data, int level) {
        EXPECT_EQ(data.GetLvlStar(level), 3);
        if (level < game::NumberedLevels().NLevels()) {
            EXPECT_EQ(data.GetLvlStar(level + 1), 0);  // unlocked, no stars yet
        }
    }
};

TEST_P(LevelTraces, TheRecordedTraceIsWhatTwoThumbsCanDo) {
    const game::LevelTrace* trace = game::TraceOfLevel(GetParam());
    ASSERT_NE(trace, nullptr) << "level " << GetParam() << " has no trace";
    EXPECT_EQ(trace->level, GetParam());
    EXPECT_EQ(trace->stars, 3);
    // Each button is pressed and lifted in turn, each press held a moment, no press right after a
    // lift of the same button, and the frames in order: no thumb flickers from frame to frame.
    std::map<std::string, int> pressedAt;
    std::map<std::string, int> liftedAt;
    int lastFrame = 1;
    for (const game::TraceEvent& e : trace->events) {
        SCOPED_TRACE(e.button + (e.down ? " down at " : " up at ") + std::to_string(e.frame));
        ASSERT_TRUE(e.button == "left" || e.button == "right");
        EXPECT_GE(e.frame, lastFrame);
        EXPECT_LE(e.frame, trace->frames);
        lastFrame = e.frame;
        if (e.down) {
            EXPECT_EQ(pressedAt.count(e.button), 0u) << "pressed while held";
            if (liftedAt.count(e.button)) {
                EXPECT_GE(e.frame - liftedAt[e.button], game::SteeringBot::kMinRepressFrames);
            }
            pressedAt[e.button] = e.frame;
            liftedAt.erase(e.button);
        } else {
            ASSERT_EQ(pressedAt.count(e.button), 1u) << "lifted while up";
            EXPECT_GE(e.frame - pressedAt[e.button], game::SteeringBot::kMinHoldFrames);
            liftedAt[e.button] = e.frame;
            pressedAt.erase(e.button);
        }
    }
}

TEST_P(LevelTraces, TheRecordedTraceWinsTheLevelWithAllThreeStarsThroughTheInputQueue) {
    const int level = GetParam();
    const game::LevelTrace* trace = game::TraceOfLevel(level);
    ASSERT_NE(trace, nullptr);
    game::NormalLevelData* booted = Boot(level);
    ASSERT_NE(booted, nullptr);
    game::NormalLevelData& data = *booted;

    levels::LevelRun run(engine_, level);
    ASSERT_TRUE(run.Started());
    run.Replay(*trace);

    EXPECT_TRUE(run.TouchedWinRope());
    EXPECT_TRUE(run.WinReported()) << "no pass popup after " << run.Frame() << " frames";
    EXPECT_EQ(run.StarsTaken(), 3);
    ExpectStored(data, level);
}

/// The same through the automation driver's press and release, as a device-automation tool
/// replays it: finger 1 works the left button and finger 2 the right one. The input queue plays every
/// level above; the driver's road is the same for each, so three levels stand for it: the first, one
/// with turrets midway, and the last.
class LevelTracesThroughTheDriver : public LevelTraces {};

TEST_P(LevelTracesThroughTheDriver, TheRecordedTraceWinsTheLevel) {
    const int level = GetParam();
    const game::LevelTrace* trace = game::TraceOfLevel(level);
    ASSERT_NE(trace, nullptr);
    game::NormalLevelData* booted = Boot(level);
    ASSERT_NE(booted, nullptr);
    game::NormalLevelData& data = *booted;
    backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
    app::Driver driver(engine_, renderer, settings_, [] { return game::DescribeGameState(); });
    const auto send = [&driver](const nlohmann::ordered_json& cmd) {
        return nlohmann::ordered_json::parse(driver.HandleLine(cmd.dump()));
    };

    levels::LevelRun run(engine_, level);  // starts the level as the level list does
    ASSERT_TRUE(run.Started());
    size_t next = 0;
    for (int frame = 1; frame <= trace->frames; ++frame) {
        while (next < trace->events.size() && trace->events[next].frame <= frame) {
            const game::TraceEvent& e = trace->events[next++];
            const auto reply = send({{"cmd", e.down ? "press" : "release"},
                                     {"target", e.button == "left" ? "GameplayUI/BtnLeft" : "GameplayUI/BtnRight"},
                                     {"finger", game::TraceFinger(e.button)}});
            ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
        }
        send({{"cmd", "step"}});
    }
    EXPECT_TRUE(run.TouchedWinRope());
    bool passShown = false;
    const auto state = send({{"cmd", "state"}});
    for (const auto& popup : state["popups"]) passShown |= popup == "PopupPlayPassNormalMode";
    EXPECT_TRUE(passShown) << state.dump();
    EXPECT_EQ(run.StarsTaken(), 3);
    ExpectStored(data, level);
    engine_.ui().SetMeasureRenderer(nullptr);
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(NumberedLevels, LevelTraces, ::testing::Range(1, game::NumberedLevels().NLevels() + 1),
                         LevelName);
INSTANTIATE_TEST_SUITE_P(NumberedLevels, LevelTracesThroughTheDriver,
                         ::testing::Values(1, 15, game::NumberedLevels().NLevels()), LevelName);

}  // namespace
