#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "game/data/Clock.h"
#include "game/data/DailyClimbData.h"
#include "game/endless/EndlessModeController.h"
#include "game/gameplay/MyPlayer.h"
#include "tests/support/LocalNoon.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using test::ProgramRun;

/// A course block as the run made it.
struct Placed {
    int id;
    float x;
    float y;
    bool operator==(const Placed&) const = default;
};

class DailyClimbRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("daily-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }

    /// Starts the day's climb from the menu's endless tab on `date`, and reads the course the run begins with.
    std::vector<Placed> ClimbOn(ProgramRun& run, game::Clock::TimePoint date) {
        game::Clock::now = [date] { return date; };
        EXPECT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }, 1200));
        run.Step(40);
        if (!run.HasPopup("PopupGameModes")) {
            EXPECT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
        }
        run.Step(20);
        EXPECT_EQ(run.Click("TabBar/TabEndless")["ok"], true) << "the endless tab";
        run.Step(20);
        const Json daily = run.Click("BtnDaily");
        EXPECT_EQ(daily["ok"], true) << daily.dump();
        EXPECT_TRUE(run.StepUntil(
            [&] {
                const game::MyPlayer* body = game::MyPlayer::Instance.Get();
                return run.State()["scene"] == 2 && body && !body->inMenu && body->gameObject().ActiveInHierarchy();
            },
            600));
        std::vector<Placed> course;
        const auto* controller = run.Engine().FindComponent<game::EndlessModeController>();
        EXPECT_NE(controller, nullptr);
        if (!controller) return course;
        EXPECT_EQ(controller->Course().course, game::ReplayCourse::Daily);
        for (const auto& entry : controller->ListBlocks()) {
            if (const engine::GameObject* block = entry.block.Get()) {
                const engine::Vector3 p = block->transform().Position();
                course.push_back({static_cast<int>(entry.id), p.x, p.y});
            }
        }
        return course;
    }
    /// Leaves the run for the menu through the pause popup.
    void GoHome(ProgramRun& run) {
        run.Step(40);  // the scene loader's cover fades out; until then it takes every press
        const Json pause = run.Click("GameplayUI/BtnPause");
        EXPECT_EQ(pause["ok"], true) << pause.dump();
        run.Step(30);
        EXPECT_EQ(run.Click("PopupPause/Content/BtnHome")["ok"], true);
        EXPECT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }, 600));
    }

    std::filesystem::path dataDir_;
};

// Through the driver: the day's climb on two dates gives two courses, the same date twice the same
// course; each run counts one attempt of its day.
TEST_F(DailyClimbRoad, TheCourseComesFromTheDateAndEveryRunCountsOneAttempt) {
    {
        engine::SqliteSettingsStore seed(dataDir_ / "settings.db");
        seed.SetString("KEY_NORMAL_LEVEL_DATA", "{\"listLevelStar\":[3,3,3,0]}");  // the endless tab is open
    }
    ProgramRun run(dataDir_);
    const std::vector<Placed> first = ClimbOn(run, test::LocalNoon(2025, 3, 14));
    ASSERT_GE(first.size(), 3u);
    GoHome(run);
    const std::vector<Placed> nextDay = ClimbOn(run, test::LocalNoon(2025, 3, 15));
    ASSERT_GE(nextDay.size(), 3u);
    EXPECT_NE(nextDay, first);
    GoHome(run);
    const std::vector<Placed> again = ClimbOn(run, test::LocalNoon(2025, 3, 14));
    EXPECT_EQ(again, first);

    const Json settings = run.Send({{"cmd", "settings"}})["settings"];
    game::DailyClimbData days;
    ASSERT_TRUE(engine::TryFromJsonText(settings.at("KEY_DAILY_CLIMB").get<std::string>(), days));
    EXPECT_EQ(days.Of("2025-03-14").attempts, 2);
    EXPECT_EQ(days.Of("2025-03-15").attempts, 1);
    // The endless record and its leaderboard are left to the endless climb.
    EXPECT_FALSE(settings.contains("KEY_ENDLESS_RECORD"));
}

}  // namespace
