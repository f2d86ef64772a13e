#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/data/Random.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/data/Clock.h"
#include "game/data/DailyClimbData.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/ReplayBook.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/solver/DailyRunCheck.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/ui/PopupManager.h"
#include "tests/support/LocalNoon.h"

namespace {

using game::EndlessBot;
using game::Replay;

template <class Popup>
Popup* OpenPopup() {
    const game::PopupManager* popups = game::PopupManager::Instance.Get();
    if (!popups || popups->ActivePopups().empty()) return nullptr;
    auto* top = dynamic_cast<Popup*>(popups->ActivePopups().back());
    return top && !top->IsClosing() ? top : nullptr;
}

game::EndlessModeController* Controller() {
    return EndlessBot::FindController();
}

/// Where a run's body first left play: the recording's ticks by then, and the heights shown and reached.
struct Fall {
    size_t ticks = 0;
    int dist = 0;
    float y = 0.0f;
    bool operator==(const Fall&) const = default;
};

/// Notes the fall once the body has left play, as this tick leaves it; whether it has.
bool NoteFall(Fall& fall) {
    const game::EndlessModeController* c = Controller();
    const game::MyPlayer* body = c ? c->Player() : nullptr;
    if (!body || body->gameObject().ActiveInHierarchy()) return false;
    fall = {c->Recorder().Result().ticks.size(), c->PlayerDist(), body->transform().Position().y};
    return true;
}

void PrintTo(const Fall& f, std::ostream* os) {
    *os << "{ticks " << f.ticks << ", " << f.dist << " m, y " << f.y << "}";
}

/// The real game on its own in-memory store, booted to the menu; one at a time.
struct Game {
    explicit Game(bool adsOffline) {
        game::ResetStaticState();
        engine.SetSettings(&settings);
        game::GameConfig config;
        config.adsOffline = adsOffline;
        game::SetUpGame(engine, config);
        for (int i = 0; i < 1200 && engine.ActiveScene() != static_cast<int>(game::SceneIdEnum::MENU); ++i) {
            engine.Tick();
        }
    }
    ~Game() { game::ResetStaticState(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Lets the bot play until the next run's result shows (the bot takes the retry of a result already
    /// open); that run's recording, or none.
    template <class Result = game::PopupPlayFailEndlessResult>
    std::optional<Replay> PlayUntilResult(EndlessBot& bot, int limit = 60000) {
        for (int i = 0; i < limit && OpenPopup<Result>(); ++i) {
            bot.Step();
            engine.Tick();
        }
        for (int i = 0; i < limit; ++i) {
            const game::EndlessModeController* c = Controller();
            if (OpenPopup<Result>() && c && !c->Watching() && c->Recorder().Finished()) {
                return c->Recorder().Result();
            }
            bot.Step();
            engine.Tick();
        }
        return std::nullopt;
    }
    /// Runs ticks until a watch has begun and the result shows again; the watch's recording, or none.
    template <class Result = game::PopupPlayFailEndlessResult>
    std::optional<Replay> WatchUntilResult(int limit) {
        bool started = false;
        for (int i = 0; i < limit; ++i) {
            const game::EndlessModeController* c = Controller();
            started = started || (c && c->Watching());
            if (started && c && !c->Watching() && OpenPopup<Result>()) {
                return c->Recorder().Result();
            }
            engine.Tick();
        }
        return std::nullopt;
    }
    /// Runs ticks until a watch has begun and its body has left play; whether it did.
    bool WatchUntilFirstFall(int limit, Fall& fall) {
        for (int i = 0; i < limit; ++i) {
            engine.Tick();
            const game::EndlessModeController* c = Controller();
            if (c && c->Watching() && NoteFall(fall)) return true;
        }
        return false;
    }
    /// A tap through the driver on a UI object; whether it landed.
    bool Tap(const std::string& target) {
        backends::HeadlessRenderer renderer(engine.ScreenWidth(), engine.ScreenHeight());
        app::Driver driver(engine, renderer, settings, [] { return game::DescribeGameState(); });
        const nlohmann::ordered_json cmd{{"cmd", "click"}, {"target", target}};
        const auto reply = nlohmann::ordered_json::parse(driver.HandleLine(cmd.dump()));
        engine.ui().SetMeasureRenderer(nullptr);
        return reply.value("ok", false);
    }

    /// Taps the revive popup's button once it takes taps (its video is loaded); whether it was tapped.
    bool TapRevive() {
        for (int i = 0; i < 1200; ++i) {
            engine.Tick();
            const auto* popup = OpenPopup<game::PopupPlayFailEndlessRevive>();
            if (popup && popup->btnRevive && popup->btnRevive->interactable &&
                Tap("PopupPlayFailEndlessRevive/Content/BtnRevive")) {
                return true;
            }
        }
        return false;
    }

    engine::MemorySettingsStore settings;
    engine::Engine engine;
};

/// Plays a replay on a game just started, as the command line's --replay does; the recording of what
/// played, or none.
template <class Result = game::PopupPlayFailEndlessResult>
std::optional<Replay> PlayOnAFreshGame(const Replay& replay) {
    Game fresh(true);
    game::ReplayPlayback::Pending = replay;
    game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
    return fresh.WatchUntilResult<Result>(static_cast<int>(replay.ticks.size()) + 3000);
}

class EndlessReplays : public ::testing::TestWithParam<uint64_t> {};

// Two runs in a row (the second on blocks the pool used before), each kept by the recorder, then the
// second watched from its result popup, and both played on games just started.
TEST_P(EndlessReplays, RunsPlayedBackAreTheSameRuns) {
    std::optional<Replay> first, second, watched;
    {
        Game game(true);
        engine::Random::Global().Seed(GetParam());
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        EndlessBot bot;
        first = game.PlayUntilResult(bot);
        ASSERT_TRUE(first.has_value());
        second = game.PlayUntilResult(bot);  // the bot takes the retry at once
        ASSERT_TRUE(second.has_value());
        ASSERT_NE(first->random, second->random);
        EXPECT_GT(second->outcome.distance, 0);
        EXPECT_EQ(second->outcome.ticks, second->PlayedTicks());
        // The better of the two is kept, whole.
        const std::optional<Replay> kept = game::ReplayBook::Best(game::ReplayIdentity::Endless());
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, game::ReplayBook::Beats(*second, *first) ? *second : *first);

        game.engine.Step(30);  // the popup's opening
        ASSERT_TRUE(game.Tap("PopupPlayFailEndlessResult/Content/BtnWatchReplay"));
        watched = game.WatchUntilResult(static_cast<int>(second->ticks.size()) + 3000);
        ASSERT_TRUE(watched.has_value());
        EXPECT_EQ(*watched, *second);
    }
    const std::optional<Replay> firstAgain = PlayOnAFreshGame(*first);
    ASSERT_TRUE(firstAgain.has_value());
    EXPECT_EQ(*firstAgain, *first);
    const std::optional<Replay> secondAgain = PlayOnAFreshGame(*second);
    ASSERT_TRUE(secondAgain.has_value());
    EXPECT_EQ(*secondAgain, *second);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndlessReplays, ::testing::Values(3u, 5u, 11u, 2024u));

// A run revived after a rewarded video (game time stands still while it shows) is played back with
// the revive in its place.
TEST(EndlessReplay, ARevivedRunPlaysBackWithItsReviveAndItsStillStretches) {
    std::optional<Replay> run, watched;
    {
        Game game(false);
        engine::Random::Global().Seed(7);
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        EndlessBot bot;
        bot.closeFullScreenAds = game::LocalAdNetwork::CloseShownFullScreen;  // the interstitial on entry
        bool offered = false;
        for (int i = 0; i < 60000 && !offered; ++i) {
            offered = OpenPopup<game::PopupPlayFailEndlessRevive>() != nullptr;
            if (!offered) {
                bot.Step();
                game.engine.Tick();
            }
        }
        ASSERT_TRUE(offered);
        ASSERT_TRUE(game.TapRevive());
        // The video plays to its reward, then is closed; the body comes back.
        game.engine.Step(60 * 6);
        game::LocalAdNetwork::CloseShownFullScreen();
        run = game.PlayUntilResult(bot);
        ASSERT_TRUE(run.has_value());
        ASSERT_EQ(run->revives.size(), 1u);
        EXPECT_GT(static_cast<int>(run->ticks.size()), run->PlayedTicks()) << "no tick with game time standing still";
        game.engine.Step(30);
        ASSERT_TRUE(game.Tap("PopupPlayFailEndlessResult/Content/BtnWatchReplay"));
        watched = game.WatchUntilResult(static_cast<int>(run->ticks.size()) + 3000);
        ASSERT_TRUE(watched.has_value());
        EXPECT_EQ(*watched, *run);
    }
    const std::optional<Replay> again = PlayOnAFreshGame(*run);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *run);
}

/// The bot's daily climb of 2026-06-01, revived once after its first fall and played on to its end: where
/// the body first fell, and the run.
void PlayARevivedDailyClimb(Game& game, Fall& live, std::optional<Replay>& run) {
    const auto day = test::LocalNoon(2026, 6, 1);
    game::Clock::now = [day] { return day; };
    game::EndlessModeController::DailyClimb = true;
    engine::Random::Global().Seed(9);
    game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
    EndlessBot bot;
    bot.closeFullScreenAds = game::LocalAdNetwork::CloseShownFullScreen;
    bool fell = false;
    for (int i = 0; i < 60000 && !fell; ++i) {
        bot.Step();
        game.engine.Tick();
        fell = NoteFall(live);
    }
    ASSERT_TRUE(fell);
    ASSERT_GT(live.dist, 0);
    ASSERT_TRUE(game.TapRevive());
    game.engine.Step(60 * 6);
    game::LocalAdNetwork::CloseShownFullScreen();
    run = game.PlayUntilResult<game::PopupDailyClimbResult>(bot);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->revives.size(), 1u);
    // The recording goes on past the first fall: the ticks while the revive was offered, and the climb after it.
    ASSERT_GT(run->ticks.size(), live.ticks);
    ASSERT_GT(run->outcome.distance, live.dist + 1);
}

// Watched, a revived run's body falls where and when it first fell, though the ticks after that fall follow.
TEST(EndlessReplay, ARevivedRunWatchedFallsWhereItFirstFell) {
    Game game(false);
    Fall live;
    std::optional<Replay> run;
    ASSERT_NO_FATAL_FAILURE(PlayARevivedDailyClimb(game, live, run));
    game.engine.Step(30);
    ASSERT_TRUE(game.Tap("PopupDailyClimbResult/Content/BtnWatchReplay"));
    Fall watched;
    ASSERT_TRUE(game.WatchUntilFirstFall(static_cast<int>(run->ticks.size()) + 3000, watched));
    EXPECT_EQ(watched, live);
}

// The day's board plays the whole revived run without its revive: it falls at the first fall, also while
// a game is played on the same thread (its view is not the board's).
TEST(EndlessReplay, TheBoardPlaysARevivedRunToItsFirstFall) {
    Game game(false);
    Fall live;
    std::optional<Replay> run;
    ASSERT_NO_FATAL_FAILURE(PlayARevivedDailyClimb(game, live, run));
    const game::solver::DailyRunCheck more = game::solver::CheckDailyRun(20260601, run->ToText(), live.dist + 1);
    EXPECT_FALSE(more.Holds());
    EXPECT_EQ(more.distance, live.dist) << more.reason;
}

// The day's climb: its run is played back the same (on the course of its date, whatever the date now),
// the day's best is kept, and the next climb of that day shows its ghost; the next day's does not.
TEST(EndlessReplay, TheDaysBestIsKeptPlaysBackAndIsTheGhostOfTheDaysNextClimb) {
    std::optional<Replay> run;
    {
        Game game(true);
        const auto day = test::LocalNoon(2025, 3, 14);
        game::Clock::now = [day] { return day; };
        game::EndlessModeController::DailyClimb = true;
        engine::Random::Global().Seed(12);
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        EndlessBot bot;
        run = game.PlayUntilResult<game::PopupDailyClimbResult>(bot);
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->identity, game::ReplayIdentity::Daily(20250314));
        const std::optional<Replay> kept = game::ReplayBook::Best(run->identity);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, *run);
        EXPECT_EQ(game::DailyClimbData::Load().Of("2025-03-14").best, run->outcome.distance);
        game.engine.Step(30);
        ASSERT_TRUE(game.Tap("PopupDailyClimbResult/Content/BtnWatchReplay"));
        const std::optional<Replay> watched =
            game.WatchUntilResult<game::PopupDailyClimbResult>(static_cast<int>(run->ticks.size()) + 3000);
        ASSERT_TRUE(watched.has_value());
        EXPECT_EQ(*watched, *run);

        // Again the same day: the day's best runs beside the body as its ghost.
        game.engine.Step(30);
        ASSERT_TRUE(game.Tap("PopupDailyClimbResult/Content/BtnReplay"));
        game.engine.Step(120);
        ASSERT_NE(Controller(), nullptr);
        ASSERT_NE(Controller()->Ghost(), nullptr);
        EXPECT_TRUE(Controller()->Ghost()->Showing());
        EXPECT_EQ(game::DailyClimbData::Load().Of("2025-03-14").attempts, 2);
        // The next day's course is another: yesterday's best is no ghost of it.
        const auto next = test::LocalNoon(2025, 3, 15);
        game::Clock::now = [next] { return next; };
        game::MyPlayer* body = Controller()->Player();
        ASSERT_NE(body, nullptr);
        Controller()->OnPlay();
        game.engine.Step(120);
        EXPECT_EQ(Controller()->Course(), game::ReplayIdentity::Daily(20250315));
        EXPECT_EQ(Controller()->Ghost(), nullptr);
    }
    const std::optional<Replay> again = PlayOnAFreshGame<game::PopupDailyClimbResult>(*run);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *run);
}

}  // namespace
