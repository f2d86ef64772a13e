// Pictures of the replay features as a player sees them, written to build/<preset>/screenshots/ (the
// README shows copies): ghost.png (a level with the ghost of its best run a bounce ahead of the body),
// replay-watch.png (a run watched again, with its bar), pause-ghost.png (the ghost switch), daily.png
// (the daily climb's result with the day's best and yesterday's) and endless-daily-tab.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Clock.h"
#include "game/data/DailyClimbData.h"
#include "game/data/Levels.h"
#include "game/data/MyStorage.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/endless/TabEndlessMode.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/ui/GameplayScene.h"
#include "game/ui/PopupManager.h"
#include "tests/game/levels/LevelRun.h"
#include "tests/support/LocalNoon.h"
#include "tests/support/Screenshot.h"

namespace {

/// Plays a level's trace, each event `delay` ticks late; `each` runs after every tick and stops the
/// play when it answers true.
void PlayTrace(levels::LevelRun& run, int delay, const std::function<bool(int)>& each) {
    const game::LevelTrace* trace = game::TraceOfLevel(
        run.engine.FindComponent<game::NormalModeController>() ? game::NormalModeController::SelectedLvl : 1);
    size_t next = 0;
    while (run.Frame() < trace->frames + delay) {
        while (next < trace->events.size() && trace->events[next].frame + delay <= run.Frame() + 1) {
            run.Apply(trace->events[next++]);
        }
        run.Tick();
        if (each(run.Frame())) return;
    }
}

// One bounce on the start block takes about 105 ticks: played that late, the same climb runs a
// platform behind its ghost.
constexpr int kOneBounce = 105;
constexpr int kShownLevel = 11;  // bouncing a while on its first block is safe

TEST(ReplayShots, TheGhostOfTheBestRunClimbsABounceAheadAndARunIsWatchedAgain) {
    levels::OwnGame game;
    game::MyStorage::Instance->NormalLevelData().SetLvlStar(kShownLevel, 0);
    {
        levels::LevelRun run(game.engine, kShownLevel);
        ASSERT_TRUE(run.Started());
        PlayTrace(run, 0, [](int) { return false; });
        ASSERT_TRUE(run.WinReported());
    }
    game.engine.Step(90);
    game::GameModeController::ExitGame();
    for (int i = 0; i < 600 && game.engine.ActiveScene() != 1; ++i) game.engine.Tick();
    {
        levels::LevelRun run(game.engine, kShownLevel);
        ASSERT_TRUE(run.Started());
        // The network comes up once the level plays: the banner loads, no interstitial stops the game.
        if (auto* network = game.engine.FindComponent<game::LocalAdNetwork>()) network->fillAds = true;
        bool shot = false;
        PlayTrace(run, kOneBounce, [&](int frame) {
            const game::GhostBody* ghost = run.engine.FindComponent<game::GhostBody>();
            const game::MyPlayer* body = run.Body();
            if (frame < 200 || !ghost || !ghost->Showing() || !body || !body->gameObject().ActiveInHierarchy()) {
                return false;
            }
            // Both in sight, the ghost well above, the body on its way up.
            const float ahead = ghost->transform().Position().y - body->transform().Position().y;
            if (ahead < 1.8f || ahead > 6.0f || body->VVel() < 2.0f) return false;
            test::SaveScreenshot(game.engine, "ghost.png");
            shot = true;
            return true;
        });
        EXPECT_TRUE(shot) << "the ghost never stood well above the body";
        // The ghost switch in the pause popup.
        if (auto* controls = game::GameplayScene::Instance.Get()) controls->OnBtnClick_pause();
        game.engine.Step(30);
        test::SaveScreenshot(game.engine, "pause-ghost.png");
    }
}

TEST(ReplayShots, ALevelWonIsWatchedAgainWithItsBar) {
    levels::OwnGame game;
    game::MyStorage::Instance->NormalLevelData().SetLvlStar(kShownLevel, 0);
    levels::LevelRun run(game.engine, kShownLevel);
    ASSERT_TRUE(run.Started());
    if (auto* network = game.engine.FindComponent<game::LocalAdNetwork>()) network->fillAds = true;
    PlayTrace(run, 0, [](int) { return false; });
    ASSERT_TRUE(run.WinReported());
    game.engine.Step(120);
    test::SaveScreenshot(game.engine, "pass-new-best.png");
    auto* controller = game.engine.FindComponent<game::NormalModeController>();
    auto* pass = game.engine.FindComponent<game::PopupPlayPassNormalMode>();
    ASSERT_NE(pass, nullptr);
    pass->OnBtnClicked_watch();
    for (int i = 0; i < 500 && !(controller->Watching() && controller->Playback().TicksDone(game.engine) > 400); ++i) {
        game.engine.Tick();
    }
    controller->Playback().SetSpeed(2);
    if (auto* bar = game::ReplayWatchBar::Instance.Get()) bar->OnBtnClicked_speed(2);
    game.engine.Tick();
    test::SaveScreenshot(game.engine, "replay-watch.png");
}

/// How two colours stand apart, from 1 (alike) to 21 (black on white), by their relative luminance.
float ContrastRatio(engine::Color a, engine::Color b) {
    const auto luminance = [](engine::Color c) {
        const auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(ReplayShots, TheDailyClimbsResultShowsTheDaysBestAndYesterdays) {
    levels::OwnGame game;
    const auto today = test::LocalNoon(2025, 3, 14);
    game::Clock::now = [today] { return today; };
    game::DailyClimbData days;
    days.listDays = {{"2025-03-13", 4, 61}, {"2025-03-14", 2, 38}};
    ASSERT_TRUE(days.Save());
    game::MyStorage::Instance->NormalLevelData().SetLvlStar(2, 3);
    game::MyStorage::Instance->NormalLevelData().SetLvlStar(3, 3);

    // The endless tab with the day's climb beside the endless one.
    game::GameModeController::CurrentNavMode = game::NavGameMode::Endless;
    game::GameModeController::ExitGame();
    for (int i = 0; i < 600 && game.engine.ActiveScene() != 1; ++i) game.engine.Tick();
    game.engine.Step(60);
    test::SaveScreenshot(game.engine, "endless-daily-tab.png");
    {
        // The day's line reads: its words and its yellow number stand out from what is drawn behind them.
        engine::GameObject* line = game.engine.Find("TxtDaily");
        engine::GameObject* badge = game.engine.Find("DailyBadge");
        ASSERT_TRUE(line && badge);
        const engine::Text& text = *line->GetComponent<engine::Text>();
        ASSERT_EQ(text.text, "Today: <color=yellow>38</color>m, 2 tries");
        const std::optional<engine::Rect> at = game.engine.ui().ScreenRectOf(*badge);
        ASSERT_TRUE(at.has_value());
        backends::HeadlessRenderer renderer(game.engine.ScreenWidth(), game.engine.ScreenHeight());
        game.engine.Render(renderer);
        const engine::Color behind = renderer.ReadPixel(
            static_cast<int>(at->x) + 6, renderer.Height() - 1 - static_cast<int>(at->y + at->height / 2));
        for (const engine::TextLine& runs : text.Runs()) {
            for (const engine::TextRun& run : runs) {
                EXPECT_GE(ContrastRatio(run.color, behind), 4.5f) << "'" << run.text << "'";
            }
        }
        game.engine.ui().SetMeasureRenderer(nullptr);
    }
    auto* tab = game.engine.FindComponent<game::TabEndlessMode>();
    ASSERT_NE(tab, nullptr);
    engine::Random::Global().Seed(3);
    tab->OnBtnClicked_daily();
    game::EndlessBot bot;
    bool shown = false;
    for (int i = 0; i < 40000 && !shown; ++i) {
        const game::PopupManager* popups = game::PopupManager::Instance.Get();
        shown = popups && !popups->ActivePopups().empty() &&
                dynamic_cast<game::PopupDailyClimbResult*>(popups->ActivePopups().back()) != nullptr;
        bot.Step();
        game.engine.Tick();
    }
    ASSERT_TRUE(shown);
    game.engine.Step(40);
    test::SaveScreenshot(game.engine, "daily.png");
}

}  // namespace
