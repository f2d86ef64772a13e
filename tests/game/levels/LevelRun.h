#pragma once

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/GameSetup.h"
#include "game/data/Levels.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInputButton.h"

namespace levels {

/// How the level tests boot the game: advertisements offline, so no interstitial covers a level
/// and stops game time (a trace counts frames, paused or not).
[[nodiscard]] game::GameConfig LevelTestConfig();

/// The real game on its own in-memory store, booted to the menu; static game state is put back
/// when it ends. The recorder makes one per attempt, so every attempt starts alike.
struct OwnGame {
    /// A game on a screen of the headless default size, or of the given size in pixels.
    OwnGame();
    OwnGame(int screenWidth, int screenHeight);
    ~OwnGame();
    OwnGame(const OwnGame&) = delete;
    OwnGame& operator=(const OwnGame&) = delete;

    engine::MemorySettingsStore settings;
    engine::Engine engine;
};

/// One play of a numbered level on a game standing at the menu, started the way the level list
/// starts it: the level is selected, the shared random generator is seeded with 1 (the ropes
/// start at random points) and the normal game is started. Frames are counted from the first
/// frame in which the level's body is in play. The selected level is put back when it ends.
class LevelRun {
public:
    LevelRun(engine::Engine& engine, int level);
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

    /// Queues a press or lift of a steering button at its middle, as that button's finger would
    /// (one finger per button); it takes effect in the next tick.
    void Apply(const game::TraceEvent& event);
    /// Replays a trace through the input queue: each event just before the frame it names, until
    /// the trace's last frame.
    void Replay(const game::LevelTrace& trace);

    engine::Engine& engine;

private:
    bool started_ = false;
    int frame_ = 0;
    int starsAtStart_ = 0;
};

}  // namespace levels
