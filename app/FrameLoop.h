#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "engine/input/InputEvent.h"

namespace backends {
class SdlWindow;
}  // namespace backends

namespace engine {
class Engine;
}  // namespace engine

namespace app {

/// One displayed frame of a window build, shared by the desktop loop and the browser's: takes the
/// window's input, runs as many fixed ticks as real time has made due, then draws.
class FrameLoop {
public:
    /// A hitch slows the game down instead of letting a fast body skip through a block.
    static constexpr int kMaxTicksPerFrame = 4;

    FrameLoop(engine::Engine& engine, backends::SdlWindow& window);

    /// Runs one displayed frame; false once the window was closed or the game asked to quit.
    bool RunFrame();
    /// How many ticks of game a tick of real time is worth (the game asks for more while a replay plays at
    /// 2x or 4x); one when unset.
    void SetPace(std::function<int()> ticksPerTick) { pace_ = std::move(ticksPerTick); }
    /// Fixed ticks run so far.
    [[nodiscard]] int TicksRun() const { return ticksRun_; }

    /// While held, real time runs no ticks and only those granted by Grant do (at most
    /// kMaxTicksPerFrame a frame), so automation can step the live game tick by tick.
    void Hold(bool held);
    /// Grants ticks to run while held.
    void Grant(int ticks);
    /// Granted ticks not run yet.
    [[nodiscard]] int GrantedTicks() const { return granted_; }

private:
    using Clock = std::chrono::steady_clock;

    /// Tells the window where the focused text field is, as drawn this frame.
    void PlaceTextInput();

    engine::Engine* engine_;
    backends::SdlWindow* window_;
    std::vector<engine::InputEvent> events_;
    Clock::time_point last_;
    double pending_ = 0.0;  // seconds of real time not yet run as ticks
    int ticksRun_ = 0;
    bool held_ = false;
    int granted_ = 0;
    std::function<int()> pace_;
};

}  // namespace app
