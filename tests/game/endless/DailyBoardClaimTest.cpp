// What the daily climb sends to the day's board: the run that set the day's best, claiming its climb up to its
// first fall, which is what the server's replay of it (without the revive it cannot check) climbs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/data/Random.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/data/Clock.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/solver/DailyRunCheck.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/ui/PopupManager.h"
#include "tests/support/LocalNoon.h"

namespace {

// Finds a popup only when it is the last active one and is not closing, so a popup on its way out
// counts as gone.
template <class Popup>
Popup* OpenPopup() {
    const game::PopupManager* popups = game::PopupManager::Instance.Get();
    if (!popups || popups->ActivePopups().empty()) return nullptr;
    auto* top = dynamic_cast<Popup*>(popups->ActivePopups().back());
    return top && !top->IsClosing() ? top : nullptr;
}

struct Posted {
    game::Replay run;
    int distance = 0;
};

// The bot climbs until its first fall, is revived for a rewarded video and climbs on until the
// result popup opens. The run posted to the board must still end at the first fall, and replaying
// it must confirm exactly that distance.
TEST(DailyBoardClaim, ARevivedRunClaimsItsClimbUpToItsFirstFall) {
    game::ResetStaticState();
    engine::MemorySettingsStore settings;
    engine::Engine engine;
    engine.SetSettings(&settings);
    game::GameConfig config;  // advertisements on: the revive is earned by one
    game::SetUpGame(engine, config);
    for (int i = 0; i < 1200 && engine.ActiveScene() != static_cast<int>(game::SceneIdEnum::MENU); ++i) engine.Tick();
    const auto day = test::LocalNoon(2026, 6, 1);
    // Holds the clock at noon on 1 June 2026, so the run belongs to day 20260601, the number used
    // for its identity and for the replays below.
    game::Clock::now = [day] { return day; };
    game::EndlessModeController::DailyClimb = true;
    engine::Random::Global().Seed(9);
    game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
    game::EndlessBot bot;
    bot.closeFullScreenAds = game::LocalAdNetwork::CloseShownFullScreen;

    std::optional<Posted> posted;
    int atFall = -1;  // the height shown when the revive is offered
    bool hooked = false;
    for (int i = 0; i < 60000 && !OpenPopup<game::PopupPlayFailEndlessRevive>(); ++i) {
        // The controller exists only once the endless scene has loaded, so the board is attached
        // on the first frame that finds one, and just once. The callback writes to posted by
        // reference, which outlives the run.
        if (game::EndlessModeController* c = game::EndlessBot::FindController(); c && !hooked) {
            // A board that answers, and takes what the run sends.
            c->dailyBoard = {[] { return true; },
                             [&](const game::Replay& run, int distance) {
                                 posted = Posted{run, distance};
                             },
                             {}};
            hooked = true;
        }
        bot.Step();
        engine.Tick();
    }
    game::EndlessModeController* controller = game::EndlessBot::FindController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(OpenPopup<game::PopupPlayFailEndlessRevive>(), nullptr) << "the bot never fell";
    // Read while the revive is still on offer: once the revived body climbs on, the controller's
    // distance no longer tells where the first fall was.
    atFall = controller->PlayerDist();
    ASSERT_GT(atFall, 0);

    // The revive, for a video watched to its reward.
    backends::HeadlessRenderer renderer(engine.ScreenWidth(), engine.ScreenHeight());
    app::Driver driver(engine, renderer, settings, [] { return game::DescribeGameState(); });
    bool tapped = false;
    for (int i = 0; i < 1200 && !tapped; ++i) {
        engine.Tick();
        const auto* popup = OpenPopup<game::PopupPlayFailEndlessRevive>();
        const nlohmann::ordered_json tap{{"cmd", "click"}, {"target", "PopupPlayFailEndlessRevive/Content/BtnRevive"}};
        // The tests run from left to right, so the popup is checked before its button is read, and
        // no click is sent until the button can be pressed. A refused click is tried again on the
        // next frame.
        tapped = popup && popup->btnRevive && popup->btnRevive->interactable &&
                 nlohmann::ordered_json::parse(driver.HandleLine(tap.dump())).value("ok", false);
    }
    // The renderer is declared after the engine and so is destroyed before it; the UI must not
    // keep a pointer to it. This comes before the assertion, which may return from the test.
    engine.ui().SetMeasureRenderer(nullptr);
    ASSERT_TRUE(tapped);
    engine.Step(60 * 6);
    game::LocalAdNetwork::CloseShownFullScreen();
    for (int i = 0; i < 60000 && !OpenPopup<game::PopupDailyClimbResult>(); ++i) {
        bot.Step();
        engine.Tick();
    }
    ASSERT_NE(OpenPopup<game::PopupDailyClimbResult>(), nullptr);
    ASSERT_TRUE(posted.has_value()) << "the day's first run is its best and goes to the board";
    // The run cut at its first fall, without the revive.
    EXPECT_TRUE(posted->run.revives.empty());
    EXPECT_EQ(posted->distance, atFall);
    EXPECT_EQ(posted->run.outcome.distance, atFall);
    EXPECT_EQ(posted->run.identity, game::ReplayIdentity::Daily(20260601));
    ASSERT_NE(game::EndlessBot::FindController(), nullptr);
    // Without this climb beyond the fall, the equal distances above would not show that the run
    // had been cut.
    EXPECT_GT(game::EndlessBot::FindController()->PlayerDist(), atFall) << "the revived run climbed on";
    // Clears the played game's static state before the replays, and after the last look at its
    // controller.
    game::ResetStaticState();

    // The server's replay climbs exactly that far.
    const std::string text = posted->run.ToText();
    const game::solver::DailyRunCheck claim = game::solver::CheckDailyRun(20260601, text, posted->distance);
    EXPECT_TRUE(claim.Holds()) << claim.reason;
    // One unit more must be refused, and the check still reports what the run really climbs: if
    // the fall was at 40, a claim of 41 fails with a distance of 40.
    const game::solver::DailyRunCheck more = game::solver::CheckDailyRun(20260601, text, posted->distance + 1);
    EXPECT_FALSE(more.Holds());
    EXPECT_EQ(more.distance, posted->distance) << more.reason;
}

}  // namespace
