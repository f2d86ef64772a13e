/*
 * Wins level 1 from the menu and checks that the result outlives the program. Two ProgramRuns use
 * one data folder in turn: the first clicks its way into the level, replays a recorded trace and
 * reads the saved stars, and the second finds them after a new start. The first run's scope must
 * close before the second opens. In the state replies scene 1 is the menu and scene 2 is gameplay.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/data/Levels.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyPlayer.h"
#include "game/ui/MainMenuScreen.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;

using test::ProgramRun;

// Reads the game's singleton directly, which works because ProgramRun runs the game in the test's
// process.
bool BodyInPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

TEST(NormalRoad, WinLevelOneThroughTheDriverAndFindItAfterARestart) {
    const game::LevelTrace* trace = game::TraceOfLevel(1);
    ASSERT_NE(trace, nullptr);
    const std::filesystem::path dataDir =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("normal-road-" + std::to_string(::getpid()));
    // The process id keeps runs side by side apart, but ids come round again, so leftovers are
    // cleared first.
    std::filesystem::remove_all(dataDir);
    {
        ProgramRun run(dataDir);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }));
        run.Step(30);  // the scene loader's cover fades out; until then it takes every press
        ASSERT_EQ(run.Send({{"cmd", "click"}, {"target", "MenuCanvas/BtnPlay"}})["ok"], true);
        run.Step(20);
        ASSERT_TRUE(run.HasPopup("PopupGameModes"));
        // Set before the level starts, so that the replay meets the same random numbers each time.
        run.Send({{"cmd", "seed"}, {"value", 1}});
        const Json click = run.Send({{"cmd", "click"}, {"target", "Level1"}});
        ASSERT_EQ(click.at("ok"), true) << click.dump();
        // The trace must start on a body in play, so the scene number alone is not enough.
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 2 && BodyInPlay(); }));

        ASSERT_TRUE(run.PlayTrace(*trace));
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        run.Step(120);  // the stars fly into their slots
        EXPECT_EQ(run.Send({{"cmd", "find"}, {"target", "PopupPlayPassNormalMode/Content/BtnNextLvl"}})["interactable"],
                  true);
        ASSERT_EQ(run.Send({{"cmd", "click"}, {"target", "PopupPlayPassNormalMode/Content/BtnHome"}})["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }));
        const Json settings = run.Send({{"cmd", "settings"}})["settings"];
        // Entry 0 is level 1 with its 3 stars, and the 0 after it is level 2, now open. Level 3
        // has no entry and stays locked, as the second run checks.
        EXPECT_EQ(settings.at("KEY_NORMAL_LEVEL_DATA"), "{\"listLevelStar\":[3,0]}");
        run.Step(30);
        EXPECT_TRUE(run.HasPopup("PopupGameModes"));  // the menu reopens on the normal tab
    }
    {
        ProgramRun again(dataDir);  // the program started anew on the same data folder
        ASSERT_TRUE(again.StepUntil([&] { return again.State()["scene"] == 1; }));
        again.Step(30);
        EXPECT_EQ(again.Send({{"cmd", "settings"}})["settings"]["KEY_NORMAL_LEVEL_DATA"], "{\"listLevelStar\":[3,0]}");
        again.Send({{"cmd", "click"}, {"target", "MenuCanvas/BtnPlay"}});
        again.Step(20);
        EXPECT_EQ(again.Send({{"cmd", "find"}, {"target", "Level2"}})["interactable"], true);
        EXPECT_EQ(again.Send({{"cmd", "find"}, {"target", "Level3"}})["interactable"], false);
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
