/*
 * Checks how FrameLoop turns real or granted time into engine ticks, and when it stops. Each test
 * calls RunFrame by hand on a fresh engine, window and loop; a false return means that the loop is
 * over.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/FrameLoop.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/core/Engine.h"

namespace {

/// A window on SDL's dummy video driver (no display, no GL), so the loop runs its real input and drawing.
class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video starts, so it has to be set before the window opens.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window_ = backends::SdlWindow::Open(error, 90, 160);
        if (!window_) GTEST_SKIP() << "no dummy window: " << error;
        loop_ = std::make_unique<app::FrameLoop>(engine_, *window_);
    }
    void TearDown() override {
        // The loop was built on the window, so it goes first; both may be null after a skipped
        // SetUp.
        loop_.reset();
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    engine::Engine engine_;
    std::unique_ptr<backends::SdlWindow> window_;
    std::unique_ptr<app::FrameLoop> loop_;
};

TEST_F(FrameLoopTest, HeldLoopRunsOnlyGrantedTicksAtMostFourAFrame) {
    loop_->Hold(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // real time alone runs nothing now
    ASSERT_TRUE(loop_->RunFrame());
    EXPECT_EQ(loop_->TicksRun(), 0);
    loop_->Grant(10);
    // Ten granted ticks run as 4, 4, 2 and 0, so the totals are 4, 8, 10 and 10.
    const int expected[] = {4, 8, 10, 10};
    for (const int ticks : expected) {
        ASSERT_TRUE(loop_->RunFrame());
        EXPECT_EQ(loop_->TicksRun(), ticks);
        EXPECT_EQ(engine_.FrameCount(), ticks);
    }
    EXPECT_EQ(loop_->GrantedTicks(), 0);
    loop_->Grant(3);
    loop_->Hold(false);  // letting go drops what was granted and not run
    EXPECT_EQ(loop_->GrantedTicks(), 0);
}

TEST_F(FrameLoopTest, AHitchRunsAtMostFourTicksAndIsNotMadeUpLater) {
    ASSERT_TRUE(loop_->RunFrame());
    // Ticks of the first frame are subtracted below, leaving only those run after the sleep.
    const int before = loop_->TicksRun();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // fifteen ticks' worth
    ASSERT_TRUE(loop_->RunFrame());
    EXPECT_EQ(loop_->TicksRun() - before, app::FrameLoop::kMaxTicksPerFrame);
    EXPECT_EQ(engine_.ScreenWidth(), static_cast<int>(window_->Size().x));
}

TEST_F(FrameLoopTest, EndsWhenTheWindowIsClosed) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(loop_->RunFrame());
}

TEST_F(FrameLoopTest, EndsWhenTheGameAsksToQuit) {
    ASSERT_TRUE(loop_->RunFrame());
    engine_.RequestQuit();
    EXPECT_FALSE(loop_->RunFrame());
}

}  // namespace
