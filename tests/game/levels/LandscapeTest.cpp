// Wide and landscape windows: the game plays in a centred 9:16 column with the view of a phone, the
// HUD laid out on that column, also after a live resize; the steering buttons take touches on their
// whole half of the lower screen.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/data/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyCamera.h"
#include "tests/game/levels/LevelRun.h"

namespace {

using engine::Vector2;

struct Screen {
    int width;
    int height;
};

// Labels a failure with the screen it happened on, such as "1280x720".
std::string Name(Screen s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

/// The world rect the player sees the level in.
engine::Rect View() {
    // Falls back to a default rect while there is no rig or main camera, so a caller can compare
    // the result without a null check of its own.
    const game::MyCamera* rig = game::MyCamera::Instance.Get();
    const engine::Camera* cam = rig ? rig->mainCamera.Get() : nullptr;
    return cam ? cam->ViewRect() : engine::Rect{};
}

TEST(Landscape, ALevelPlaysInAPhoneShapedColumnWithTheBodyInView) {
    constexpr int kLevel = 2;
    // The same recorded trace is played on each screen, so only the shape of the window differs
    // between the passes.
    const game::LevelTrace* trace = game::TraceOfLevel(kLevel);
    ASSERT_NE(trace, nullptr);
    for (const Screen screen : {Screen{1280, 720}, Screen{960, 540}, Screen{1067, 600}, Screen{768, 1024}}) {
        SCOPED_TRACE(Name(screen));
        levels::OwnGame game(screen.width, screen.height);
        levels::LevelRun run(game.engine, kLevel);
        ASSERT_TRUE(run.Started());
        const engine::Rect start = View();
        EXPECT_NEAR(start.width, 9.0f, 1e-3f);
        // At 540 px of height a 9:16 column would be 303.75 px wide. With the width held at 9
        // units, 304 px gives 9 * 540 / 304 = 15.99 units of height and 303 px gives 16.04, both
        // inside the tolerance.
        EXPECT_NEAR(start.height, 16.0f, 0.05f);  // the column is whole pixels wide
        int outOfView = 0;
        size_t next = 0;
        while (run.Frame() < trace->frames) {
            // Events go in before the tick that runs their frame: with Frame() at 41, an event
            // naming frame 42 is queued now and the tick below runs frame 42. The loop is a while
            // because several events may name one frame.
            while (next < trace->events.size() && trace->events[next].frame <= run.Frame() + 1) {
                run.Apply(trace->events[next++]);
            }
            run.Tick();
            const game::MyPlayer* body = run.Body();
            // A body that is gone or switched off has no place to check. The tick has already run
            // by then, so skipping here still moves the outer loop on.
            if (!body || !body->gameObject().ActiveInHierarchy()) continue;
            // Tests the body's centre, not its edge. Misses are counted, so a bad screen gives one
            // failure with a total instead of one per frame.
            if (!View().Contains(body->transform().Position().XY())) ++outOfView;
        }
        EXPECT_EQ(outOfView, 0);
        EXPECT_TRUE(run.TouchedWinRope()) << "the trace recorded on a phone wins here too";
    }
}

TEST(Landscape, AnIdleEndlessRunLivesOnAsOnAPhone) {
    // Left alone the body keeps bouncing on the course's first block, which must be in the view.
    constexpr int kFrames = 900;
    // The first screen has the phone's own 9:16 shape and serves as the reference for the two
    // landscape ones.
    for (const Screen screen : {Screen{540, 960}, Screen{1280, 720}, Screen{960, 540}}) {
        SCOPED_TRACE(Name(screen));
        levels::OwnGame game(screen.width, screen.height);
        // Seeded before the start, so what the run draws from the shared generator begins at the
        // same point on each screen.
        engine::Random::Global().Seed(1);
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        game::MyPlayer* body = nullptr;
        // The run and its body appear some frames after the start. The wait ends at the first body
        // found and gives up after 600 ticks, which the assertion below reports.
        for (int i = 0; i < 600 && !body; ++i) {
            game.engine.Tick();
            const game::EndlessModeController* run = game::EndlessBot::FindController();
            body = run ? run->Player() : nullptr;
        }
        ASSERT_NE(body, nullptr);
        int lived = 0;
        // Looks the body up again before each tick instead of keeping the pointer found above,
        // which could outlive the body. An early death ends the loop, so the count then tells how
        // many frames it lasted.
        while (lived < kFrames && game::MyPlayer::Instance &&
               game::MyPlayer::Instance->gameObject().ActiveInHierarchy()) {
            game.engine.Tick();
            ++lived;
        }
        EXPECT_EQ(lived, kFrames);
    }
}

/// Where the in-play HUD lies on the screen, by object name.
std::map<std::string, engine::Rect> HudRects(engine::Engine& engine) {
    std::map<std::string, engine::Rect> rects;
    for (const char* name :
         {"GameplayUI/BtnPause", "GameplayUI/BtnLeft", "GameplayUI/BtnRight", "LevelLabel", "StarCounter"}) {
        engine::GameObject* obj = engine.Find(name);
        const std::optional<engine::Rect> rect = obj ? engine.ui().ScreenRectOf(*obj) : std::nullopt;
        // An object that is not found or has no screen rect is left out of the map, so the caller
        // notices it by the number of entries.
        if (rect) rects[name] = *rect;
    }
    return rects;
}

TEST(Landscape, AWindowResizedLiveLaysTheHudOutAsOneOpenedAtThatSize) {
    constexpr Screen kTurned{1067, 600};
    std::map<std::string, engine::Rect> resized;
    engine::Rect resizedView;
    {
        // This game lives in a scope of its own because the game's static state is put back when
        // it ends, and that has to happen before the second game boots. Only the measured rects
        // are carried out of the scope.
        levels::OwnGame game;
        levels::LevelRun run(game.engine, 1);
        ASSERT_TRUE(run.Started());
        for (int i = 0; i < 30; ++i) run.Tick();
        game.engine.SetScreenSize(kTurned.width, kTurned.height);
        // Two frames for the layout to follow the new size. With the 30 before them they make 32,
        // the number the second game runs, so both HUDs are measured at the same frame.
        for (int i = 0; i < 2; ++i) run.Tick();
        resized = HudRects(game.engine);
        resizedView = View();
    }
    levels::OwnGame game(kTurned.width, kTurned.height);
    levels::LevelRun run(game.engine, 1);
    ASSERT_TRUE(run.Started());
    for (int i = 0; i < 32; ++i) run.Tick();
    const std::map<std::string, engine::Rect> fresh = HudRects(game.engine);
    // All five names asked for in HudRects must be there, or the loop below would silently compare
    // fewer.
    ASSERT_EQ(fresh.size(), 5u);
    const engine::Rect column = game.engine.Viewport();
    for (const auto& [name, rect] : fresh) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(resized.contains(name));
        const engine::Rect& other = resized.at(name);
        EXPECT_NEAR(other.x, rect.x, 1.0f);
        EXPECT_NEAR(other.y, rect.y, 1.0f);
        EXPECT_NEAR(other.width, rect.width, 1.0f);
        EXPECT_NEAR(other.height, rect.height, 1.0f);
        // Only the horizontal sides are held against the column. The spare pixel allows for
        // rounding, as in the comparisons above.
        EXPECT_GE(rect.x, column.x - 1.0f);
        EXPECT_LE(rect.x + rect.width, column.x + column.width + 1.0f);
    }
    EXPECT_NEAR(resizedView.width, 9.0f, 1e-3f);
    // The view here is read from the second game, which is still running, while the other one was
    // saved before the first game ended.
    EXPECT_NEAR(resizedView.height, View().height, 1e-3f);
}

TEST(SteerArea, ATouchOffTheCircleStillSteersOnItsHalfOfTheLowerScreen) {
    // One touch and the key states expected from it. The numbers follow from the circles' places:
    // 200 - 93 = 107 px inward, and 275 is 107 px over the left circle's top at 93 + 75 = 168. At
    // 1280 x 720 the column is 405 px wide, from about x = 437 to 843, so touches at x = 10 and x
    // = 1270 land outside it.
    struct Case {
        Screen screen;
        const char* what;
        Vector2 at;  // screen pixels, origin bottom left
        bool left;
        bool right;
    };
    // At 540 x 960 the circles are 150 px wide, 18 px in from the bottom corners: centres (93, 93), (447, 93).
    const Case cases[] = {
        {{540, 960}, "107 px inward of the left circle's centre", {200, 93}, true, false},
        {{540, 960}, "107 px above the left circle", {93, 275}, true, false},
        {{540, 960}, "107 px inward of the right circle's centre", {340, 93}, false, true},
        {{540, 960}, "the upper screen", {93, 600}, false, false},
        {{1280, 720}, "beside the column, at the screen's left edge", {10, 100}, true, false},
        {{1280, 720}, "beside the column, at the screen's right edge", {1270, 100}, false, true},
        {{1280, 720}, "the upper screen beside the column", {10, 500}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.screen) << ": " << c.what);
        levels::OwnGame game(c.screen.width, c.screen.height);
        levels::LevelRun run(game.engine, 1);
        ASSERT_TRUE(run.Started());
        ASSERT_NE(run.Left(), nullptr);
        const engine::GameObject* cover = game.engine.Find("LockCanvas/Cover");
        // Without a cover, or with one already switched off, the wait is over at once; otherwise
        // it is bounded at 300 ticks.
        for (int i = 0; i < 300 && cover && cover->ActiveInHierarchy(); ++i) run.Tick();  // the level is shown
        engine::InputEvent press;
        press.type = engine::InputEvent::Type::PointerDown;
        press.position = c.at;
        game.engine.input().Push(press);
        // Pushing only queues the event, so frames have to run before the keys are read.
        run.Tick();
        run.Tick();
        EXPECT_EQ(run.Left()->GetKey(), c.left);
        EXPECT_EQ(run.Right()->GetKey(), c.right);
        // Copied from the press so that it keeps the same position and finger, and changes only
        // the type.
        engine::InputEvent lift = press;
        lift.type = engine::InputEvent::Type::PointerUp;
        game.engine.input().Push(lift);
        run.Tick();
        EXPECT_FALSE(run.Left()->GetKey() || run.Right()->GetKey()) << "the lift lets go";
    }
}

}  // namespace
