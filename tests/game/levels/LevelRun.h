#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/content/Levels.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInputButton.h"

namespace levels {

/// One headless play of a numbered level in the real game, started the way the level list
/// starts it: the game boots to the menu (advertisements offline), the level is selected, the shared random generator is
/// seeded with 1 (the ropes start at random points) and the normal game is started. The run
/// counts frames from the first frame in which the level's body is in play. Static game state
/// touched on the way is put back when the run ends.
class LevelRun {
public:
    explicit LevelRun(int level);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    /// The level's body is in play (false when the game never got there).
    [[nodiscard]] bool Started() const { return started_; }
    /// Runs one frame.
    void Tick();
    /// Frames run since the start; the next tick is frame Frame() + 1 of a trace.
    [[nodiscard]] int Frame() const { return frame_; }

    /// The body in play, null once the level's body is gone.
    [[nodiscard]] game::MyPlayer* Body() const;
    /// The steering buttons of the gameplay scene.
    [[nodiscard]] game::UserInputButton* Left() const;
    [[nodiscard]] game::UserInputButton* Right() const;

    /// Stars taken so far in this attempt.
    [[nodiscard]] int StarsTaken() const;
    /// The body touched the win rope.
    [[nodiscard]] bool TouchedWinRope() const;
    /// The body is gone without touching the win rope.
    [[nodiscard]] bool Died() const;
    /// The win was reported: the pass popup is open.
    [[nodiscard]] bool WinReported() const;

    /// Presses or lifts a steering button now, as a finger would.
    void Apply(const game::TraceEvent& event);
    /// Replays a trace: its events at their frames, then `extraFrames` more frames (the report
    /// of the outcome comes a second after the body stops).
    void Replay(const game::LevelTrace& trace, int extraFrames);

    engine::MemorySettingsStore settings;
    engine::Engine engine;

private:
    bool started_ = false;
    int frame_ = 0;
    int starsAtStart_ = 0;
    int savedSelected_ = 0;
};

}  // namespace levels
