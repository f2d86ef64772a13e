// Every numbered level starts the same way on every phone and tablet shape, from 3:4 to 9:21:
// the body drops onto its start block and bounces there, with no input, exactly as on the
// reference screen, since the floor that ends a fall keeps its place under the start row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/gameplay/MyCamera.h"
#include "game/util/MyUtils.h"
#include "tests/game/levels/LevelRun.h"

namespace {

struct Shape {
    int width;
    int height;
};

constexpr Shape kReference{540, 960};
constexpr int kFrames = 240;  // the drop and a little more than one bounce on the start block

/// Where the body is, frame by frame, in a level played without input on a screen of one shape.
struct StartTrack {
    bool started = false;
    std::vector<float> x;
    std::vector<float> y;
    int firstBounce = -1;     ///< the frame of the first bounce, -1 when there was none
    float viewBottom = 0.0f;  ///< the view's bottom edge when the level starts
    float visibleWidth = 0.0f;
};

StartTrack TrackStart(int level, Shape shape) {
    StartTrack track;
    levels::OwnGame game(shape.width, shape.height);
    levels::LevelRun run(game.engine, level);
    if (!run.Started()) return track;
    track.started = true;
    const engine::Camera& camera = *game::MyCamera::Instance->mainCamera;
    track.viewBottom = camera.transform().Position().y - game::MyUtils::WindowSizeInWorld().y / 2.0f;
    track.visibleWidth = game::MyUtils::WindowSizeInWorld().x;
    for (int i = 0; i < kFrames; ++i) {
        run.Tick();
        const game::MyPlayer* body = run.Body();
        if (!body || !body->gameObject().ActiveInHierarchy()) break;
        track.x.push_back(body->transform().Position().x);
        track.y.push_back(body->transform().Position().y);
        if (track.firstBounce < 0 && body->VVel() == body->vBounceVel) track.firstBounce = i;
    }
    return track;
}

class ScreenShapeStart : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapeStart, EveryLevelStartsAsOnTheReferenceScreen) {
    const Shape shape = GetParam();
    for (int level = 1; level <= game::NumberedLevels().NLevels(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const StartTrack reference = TrackStart(level, kReference);
        const StartTrack here = TrackStart(level, shape);
        ASSERT_TRUE(reference.started);
        ASSERT_TRUE(here.started);
        ASSERT_GE(reference.firstBounce, 0) << "the reference start has no bounce";
        EXPECT_EQ(here.firstBounce, reference.firstBounce) << "lost in its first fall";
        // Some start blocks move or drop away: a body may end before the frames are out, but it
        // ends alike on every screen.
        ASSERT_EQ(here.y.size(), reference.y.size());
        EXPECT_NEAR(here.viewBottom, reference.viewBottom, 1e-3f);
        EXPECT_NEAR(here.visibleWidth, reference.visibleWidth, 1e-3f);
        for (size_t i = 0; i < here.y.size(); i += 20) {
            EXPECT_NEAR(here.x[i], reference.x[i], 1e-4f) << "frame " << i;
            EXPECT_NEAR(here.y[i], reference.y[i], 1e-4f) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapeStart,
                         ::testing::Values(Shape{768, 1024}, Shape{600, 800}, Shape{1536, 2048}, Shape{1080, 1920},
                                           Shape{720, 1600}, Shape{540, 1260}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
