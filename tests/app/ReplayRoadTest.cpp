#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Options.h"
#include "app/Runners.h"
#include "game/data/LevelBestTimes.h"
#include "game/data/Levels.h"
#include "game/gameplay/MyPlayer.h"
#include "game/normal/NormalModeController.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using test::ProgramRun;

bool BodyInPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

std::filesystem::path TestDir(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole road through the driver: level 1 is won, the pass popup says "New best" with the time, the
// run is watched again at 2x to its end, the level's card shows the best time; then the kept replay is
// exported from the data folder and played headless, with the outcome it was recorded with.
TEST(ReplayRoad, WinLevelOneWatchItAtTwiceTheSpeedAndPlayTheExportedReplay) {
    const game::LevelTrace* trace = game::TraceOfLevel(1);
    ASSERT_NE(trace, nullptr);
    const std::filesystem::path dataDir = TestDir("replay-road");
    std::string timeText;
    {
        ProgramRun run(dataDir);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }));
        run.Step(30);
        ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
        run.Step(20);
        ASSERT_EQ(run.Click("Level1")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 2 && BodyInPlay(); }));
        ASSERT_TRUE(run.PlayTrace(*trace));
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        run.Step(60);

        const Json badge = run.Find("PopupPlayPassNormalMode/Content/NewBest");
        EXPECT_EQ(badge["activeInHierarchy"], true) << badge.dump();
        const Json time = run.Find("PopupPlayPassNormalMode/Content/TimePlate/TxtTime");
        ASSERT_EQ(time["activeInHierarchy"], true);
        timeText = time["text"].get<std::string>();
        EXPECT_EQ(timeText.rfind("New best: <color=yellow>", 0), 0u) << timeText;
        EXPECT_NE(timeText.find("s</color>"), std::string::npos) << timeText;

        // Watch it again, at 2x: it reaches its end in about half the frames, and the pass popup is back.
        ASSERT_EQ(run.Click("PopupPlayPassNormalMode/Content/BtnWatchReplay")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State().contains("replay"); }, 120));
        EXPECT_EQ(run.Find("ReplayBar/TxtTitle")["text"], "Level 1");
        run.Step(30);  // the scene loader's cover fades out; until then it takes every press
        const Json speed = run.Click("ReplayBar/BtnSpeed2x");
        ASSERT_EQ(speed["ok"], true) << speed.dump();
        EXPECT_EQ(run.State()["replay"]["speed"], 2);
        const int ticks = run.State()["replay"]["ticks"].get<int>();
        int frames = 0;
        int lastTick = 0;
        while (run.State().contains("replay") && frames < ticks) {
            lastTick = run.State()["replay"]["tick"].get<int>();
            EXPECT_EQ(run.Step(1)["ticks"], 2);
            ++frames;
        }
        EXPECT_FALSE(run.State().contains("replay")) << "the watch did not end";
        EXPECT_GE(lastTick, ticks - 2);  // played to the end
        EXPECT_LT(frames, ticks * 6 / 10) << frames << " frames for " << ticks << " ticks";
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        run.Step(60);
        EXPECT_EQ(run.Find("PopupPlayPassNormalMode/Content/TimePlate/TxtTime")["text"], timeText);
        EXPECT_EQ(run.Find("ReplayBar")["activeInHierarchy"], false);
        EXPECT_EQ(run.Find("GameplayUI/BtnPause")["activeInHierarchy"], true);

        // Home: the level's card shows the time beside its stars.
        ASSERT_EQ(run.Click("PopupPlayPassNormalMode/Content/BtnHome")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupGameModes"); }, 600));
        const Json card = run.Find("Level1/BestTime/Time");
        EXPECT_EQ(card["activeInHierarchy"], true);
        EXPECT_EQ("New best: <color=yellow>" + card["text"].get<std::string>() + "</color>", timeText) << card.dump();
        EXPECT_EQ(run.Find("Level2/BestTime")["activeInHierarchy"], false);  // not won yet
    }

    std::ostringstream exported;
    app::Options options;
    options.dataDir = dataDir.string();
    options.exportWhich = "level-1";
    options.exportFile = (dataDir / "level-1.replay").string();
    ASSERT_EQ(app::ExportReplay(options, exported), 0) << exported.str();
    const Json exportLine = Json::parse(exported.str());
    EXPECT_EQ(exportLine["course"], "level 1");
    EXPECT_LT(exportLine["bytes"].get<int>(), 200) << "level 1 is won in a few taps";

    std::ostringstream played;
    options.headless = true;
    options.replayFile = options.exportFile;
    EXPECT_EQ(app::RunReplay(options, played), 0) << played.str();
    const Json line = Json::parse(played.str());
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["won"], true);
    EXPECT_EQ(line["stars"], 3);
    EXPECT_EQ(line["ticks"], exportLine["ticks"]);
    EXPECT_EQ(line["distance"], exportLine["distance"]);
    EXPECT_EQ(line["asRecorded"], true);
    std::filesystem::remove_all(dataDir);
}

// While a run is watched the steering buttons are the replay's: a finger on them changes nothing of it.
// The way out brings the pass popup back at once, and the body left behind reports nothing.
TEST(ReplayRoad, FingersDoNotSteerAWatchedRunAndTheWayOutGoesBackToThePassPopup) {
    const game::LevelTrace* trace = game::TraceOfLevel(1);
    ASSERT_NE(trace, nullptr);
    const std::filesystem::path dataDir = TestDir("replay-fingers");
    {
        ProgramRun run(dataDir);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }));
        run.Step(30);
        ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
        run.Step(20);
        ASSERT_EQ(run.Click("Level1")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 2 && BodyInPlay(); }));
        ASSERT_TRUE(run.PlayTrace(*trace));
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        const auto* controller = run.Engine().FindComponent<game::NormalModeController>();
        ASSERT_NE(controller, nullptr);
        const game::Replay won = controller->Recorder().Result();
        const Json stored = run.Send({{"cmd", "settings"}})["settings"];
        run.Step(60);

        ASSERT_EQ(run.Click("PopupPlayPassNormalMode/Content/BtnWatchReplay")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State().contains("replay"); }, 120));
        run.Step(60);
        ASSERT_EQ(run.Send({{"cmd", "press"}, {"target", "GameplayUI/BtnLeft"}, {"finger", 1}})["ok"], true);
        run.Step(40);
        ASSERT_EQ(run.Send({{"cmd", "release"}, {"target", "GameplayUI/BtnLeft"}, {"finger", 1}})["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return !run.State().contains("replay"); }, won.outcome.ticks + 200));
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        EXPECT_EQ(controller->Recorder().Result(), won);
        run.Step(60);

        // Watched again and left half-way: the pass popup at once, nothing reported or stored after.
        ASSERT_EQ(run.Click("PopupPlayPassNormalMode/Content/BtnWatchReplay")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State().contains("replay"); }, 120));
        run.Step(won.outcome.ticks / 2);
        ASSERT_EQ(run.Click("ReplayBar/BtnStopReplay")["ok"], true);
        EXPECT_FALSE(run.State().contains("replay"));
        EXPECT_TRUE(run.HasPopup("PopupPlayPassNormalMode"));
        EXPECT_EQ(run.Find("ReplayBar")["activeInHierarchy"], false);
        run.Step(600);
        const Json state = run.State();
        EXPECT_EQ(state["popups"], Json::array({"PopupPlayPassNormalMode"})) << state.dump();
        EXPECT_EQ(run.Send({{"cmd", "settings"}})["settings"], stored);
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
