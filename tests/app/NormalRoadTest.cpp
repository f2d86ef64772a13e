#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/SqliteSettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/content/Levels.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyPlayer.h"
#include "game/ui/MainMenuScreen.h"

namespace {

using Json = nlohmann::ordered_json;

/// One run of the program on a data folder, driven only through automation commands.
class ProgramRun {
public:
    explicit ProgramRun(const std::filesystem::path& dataDir) : settings_(dataDir / "settings.db") {
        game::ResetStaticState();
        engine_.SetSettings(&settings_);
        game::GameConfig config;
        config.adsOffline = true;  // no interstitial covers the level and stops game time
        game::SetUpGame(engine_, config);
    }
    ~ProgramRun() {
        engine_.ui().SetMeasureRenderer(nullptr);
        game::ResetStaticState();
    }
    Json Send(const Json& cmd) { return Json::parse(driver_.HandleLine(cmd.dump())); }
    Json Step(int frames) { return Send({{"cmd", "step"}, {"frames", frames}}); }
    Json State() { return Send({{"cmd", "state"}}); }
    bool HasPopup(const std::string& name) {
        const Json state = State();
        for (const auto& p : state["popups"]) {
            if (p == name) return true;
        }
        return false;
    }
    /// Steps one frame at a time until `done` holds; false if it never does within `limit`.
    template <class F>
    bool StepUntil(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }

private:
    engine::SqliteSettingsStore settings_;
    engine::Engine engine_;
    backends::HeadlessRenderer renderer_{540, 960};
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
};

bool BodyInPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

TEST(NormalRoad, WinLevelOneThroughTheDriverAndFindItAfterARestart) {
    const game::LevelTrace* trace = game::TraceOfLevel(1);
    ASSERT_NE(trace, nullptr);
    const std::filesystem::path dataDir =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("normal-road-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    {
        ProgramRun run(dataDir);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }));
        run.Step(30);  // the scene loader's cover fades out; until then it takes every press
        ASSERT_EQ(run.Send({{"cmd", "click"}, {"target", "MenuCanvas/BtnPlay"}})["ok"], true);
        run.Step(20);
        ASSERT_TRUE(run.HasPopup("PopupGameModes"));
        run.Send({{"cmd", "seed"}, {"value", 1}});
        const Json click = run.Send({{"cmd", "click"}, {"target", "Level1"}});
        ASSERT_EQ(click["ok"], true) << click.dump();
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 2 && BodyInPlay(); }));

        // The recorded trace, each press or lift just before the frame it names.
        size_t next = 0;
        for (int frame = 1; frame <= trace->frames; ++frame) {
            while (next < trace->events.size() && trace->events[next].frame <= frame) {
                const game::TraceEvent& e = trace->events[next++];
                const std::string target = e.button == "left" ? "GameplayUI/BtnLeft" : "GameplayUI/BtnRight";
                ASSERT_EQ(run.Send({{"cmd", e.down ? "press" : "release"},
                                    {"target", target},
                                    {"finger", game::TraceFinger(e.button)}})["ok"],
                          true);
            }
            run.Step(1);
        }
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        run.Step(120);  // the stars fly into their slots
        EXPECT_EQ(run.Send({{"cmd", "find"}, {"target", "PopupPlayPassNormalMode/Content/BtnNextLvl"}})["interactable"],
                  true);
        ASSERT_EQ(run.Send({{"cmd", "click"}, {"target", "PopupPlayPassNormalMode/Content/BtnHome"}})["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == 1; }));
        const Json settings = run.Send({{"cmd", "settings"}})["settings"];
        EXPECT_EQ(settings["KEY_NORMAL_LEVEL_DATA"], "{\"listLevelStar\":[3,0]}");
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
