#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/UserInput.h"

namespace engine {
class Engine;
}

namespace game {

/// Plays a replay back through the game's own input path: from the tick after Begin, the steering
/// buttons hold what the replay says (the body reads them as it reads fingers) and game time stands
/// still where it stood when the run was recorded, so the run goes exactly as it went. The mode
/// controller calls Begin just before it builds the run, Tick from its Update in every tick and
/// performs the revives Tick hands it. While one plays, the window and the driver run `Pace()` ticks
/// for every frame they show.
class ReplayPlayback {
public:
    /// The speeds offered.
    static constexpr int kSpeeds[] = {1, 2, 4};

    /// The replay the next run plays back instead of the fingers (the watch button and the command
    /// line's --replay set it; the controller that can play it takes it).
    static inline thread_local std::optional<Replay> Pending;

    ReplayPlayback() = default;
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    /// Sets the shared random generator to the replay's start and hands the steering buttons to the
    /// replay from the next tick on.
    void Begin(Replay replay, engine::Engine& engine, UserInput* input);
    /// Once per tick, from an Update: sets game time for the next tick, and returns the revive that
    /// follows this tick, if the replay has one (perform it after this tick's updates, with the
    /// generator set to its state).
    [[nodiscard]] const ReplayRevive* Tick(const engine::Engine& engine);
    /// Hands the buttons back to the fingers and lets game time run.
    void Stop();

    /// Playing.
    [[nodiscard]] bool Playing() const { return playing_; }
    /// The replay being played.
    [[nodiscard]] const Replay& Played() const { return replay_; }
    /// Ticks of the replay done (0 before the first).
    [[nodiscard]] int TicksDone(const engine::Engine& engine) const;

    /// Whether a revive of the replay is still to come.
    [[nodiscard]] bool RevivesLeft() const { return nextRevive_ < replay_.revives.size(); }
    /// While set, the ticks run much faster whatever the speed (nothing happens in them: the body is gone).
    void SetHurry(bool hurry) { hurry_ = hurry; }

    /// The speed: 1, 2 or 4 ticks of the run per frame shown; anything else is taken as the nearest.
    void SetSpeed(int speed);
    [[nodiscard]] int Speed() const { return speed_; }
    /// Ticks to run per frame shown: the speed, much faster while the recorded game stood still.
    [[nodiscard]] int FramePace(const engine::Engine& engine) const;
    /// The pace of the playback now playing; 1 when none does.
    [[nodiscard]] static int Pace();
    /// The playback now playing, if any.
    [[nodiscard]] static ReplayPlayback* Active() { return active_; }

private:
    [[nodiscard]] ReplayTick TickAt(int index) const;

    static inline constinit thread_local ReplayPlayback* active_ = nullptr;

    Replay replay_;
    engine::Engine* engine_ = nullptr;
    engine::Ref<UserInput> input_;
    int64_t beginFrame_ = 0;
    size_t nextRevive_ = 0;
    int speed_ = 1;
    bool playing_ = false;
    bool hurry_ = false;
};

}  // namespace game
