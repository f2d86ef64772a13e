// Pictures of levels in play, as a player sees them: its recorded trace replayed on the real game,
// with the advertising banner along the top once one has loaded. They go to build/<preset>/
// screenshots/ (the README shows copies): level-play.png, hud-stars.png (the star counter popping
// as a star is taken), tablet-level-play.png (768 x 1024) and level-play-tall.png (540 x 1260); on landscape
// windows (1280 x 720 and 960 x 540) the menu, a level in play and its pass popup: menu-WxH.png,
// level-play-WxH.png and pass-WxH.png.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Levels.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "tests/game/levels/LevelRun.h"
#include "tests/support/Screenshot.h"

namespace {

struct Shot {
    const char* file;
    int width;
    int height;
    int level;
    /// The picture is taken in the first frame this holds (or at the end of the trace).
    std::function<bool(const levels::LevelRun&, int starsSeenAt)> when;
};

/// Plays a level's trace on a screen of the given size and saves the picture at the wanted moment.
/// Returns the frame it was taken in.
int TakeShot(const Shot& shot) {
    const game::LevelTrace* trace = game::TraceOfLevel(shot.level);
    EXPECT_NE(trace, nullptr);
    if (trace == nullptr) return -1;
    levels::OwnGame game(shot.width, shot.height);
    levels::LevelRun run(game.engine, shot.level);
    EXPECT_TRUE(run.Started());
    // The network comes up once the level plays: the banner loads on its next retry, and no
    // interstitial stops the game on the way in.
    if (auto* network = game.engine.FindComponent<game::LocalAdNetwork>()) network->fillAds = true;
    int starsSeenAt = -1;
    int lastStars = 0;
    size_t next = 0;
    while (run.Frame() < trace->frames) {
        while (next < trace->events.size() && trace->events[next].frame <= run.Frame() + 1) {
            run.Apply(trace->events[next++]);
        }
        run.Tick();
        if (run.StarsTaken() != lastStars) {
            lastStars = run.StarsTaken();
            starsSeenAt = run.Frame();
        }
        if (shot.when(run, starsSeenAt)) break;
    }
    test::SaveScreenshot(game.engine, shot.file);
    return run.Frame();
}

// A level with every kind of platform a new player meets early, and its stars in reach.
constexpr int kShownLevel = 9;

bool InFullSwing(const levels::LevelRun& run, int /*starsSeenAt*/) {
    return run.Frame() >= 430;  // the banner is up, the climb well under way
}

TEST(LevelScreenshots, ALevelInPlayOnAPhoneATallPhoneAndATablet) {
    for (const Shot& shot : {Shot{"level-play.png", 540, 960, kShownLevel, InFullSwing},
                             Shot{"level-play-tall.png", 540, 1260, kShownLevel, InFullSwing},
                             Shot{"tablet-level-play.png", 768, 1024, kShownLevel, InFullSwing}}) {
        SCOPED_TRACE(shot.file);
        EXPECT_GE(TakeShot(shot), 430);
    }
}

TEST(LevelScreenshots, TheMenuALevelAndItsPassPopupOnLandscapeWindows) {
    const game::LevelTrace* trace = game::TraceOfLevel(kShownLevel);
    ASSERT_NE(trace, nullptr);
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{960, 540}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        levels::OwnGame game(width, height);
        for (int i = 0; i < 50; ++i) game.engine.Tick();  // the menu's body in mid-hop
        test::SaveScreenshot(game.engine, "menu-" + size + ".png");
        levels::LevelRun run(game.engine, kShownLevel);
        ASSERT_TRUE(run.Started());
        size_t next = 0;
        while (run.Frame() < trace->frames) {
            while (next < trace->events.size() && trace->events[next].frame <= run.Frame() + 1) {
                run.Apply(trace->events[next++]);
            }
            run.Tick();
            if (run.Frame() == 430) test::SaveScreenshot(game.engine, "level-play-" + size + ".png");
        }
        for (int i = 0; i < 200 && !run.WinReported(); ++i) run.Tick();
        ASSERT_TRUE(run.WinReported());
        for (int i = 0; i < 90; ++i) run.Tick();  // the stars have flown into their slots
        test::SaveScreenshot(game.engine, "pass-" + size + ".png");
    }
}

TEST(LevelScreenshots, TheStarCounterPopsAsAStarIsTaken) {
    // A few frames after the last star of a level with turrets: the counter at the top of its
    // jump, the burst open beside the body.
    constexpr int kStarLevel = 15;
    const Shot shot{"hud-stars.png", 540, 960, kStarLevel, [](const levels::LevelRun& run, int starsSeenAt) {
                        return run.StarsTaken() == 3 && run.Frame() == starsSeenAt + 5;
                    }};
    const game::LevelTrace* trace = game::TraceOfLevel(shot.level);
    ASSERT_NE(trace, nullptr);
    EXPECT_LT(TakeShot(shot), trace->frames) << "the stars are taken before the end";
}

}  // namespace
