#pragma once

#include <cstdint>

#include "game/gameplay/GhostTrack.h"
#include "game/gameplay/Replay.h"

namespace engine {
class Engine;
}

namespace game {

class MyPlayer;
class UserInput;

/// Records an attempt as it is played or watched: what the steering buttons held and whether game
/// time ran in every tick, the revives, and where the body went (for its ghost). The mode controller
/// calls Begin just before it builds the run, Tick from its Update in every tick, and Finish with
/// the outcome. Reading the game changes nothing of it.
class ReplayRecorder {
public:
    /// Starts recording a run that begins with the next tick. The shared random generator, the screen
    /// and the buttons are read now.
    void Begin(const ReplayIdentity& identity, const engine::Engine& engine, const UserInput* input);
    /// Notes the sideways direction the body starts with (a body kept from an earlier run keeps its own).
    void NoteStartDir(const MyPlayer* body);
    /// Notes the current tick (once per tick, from an Update, before the body moves in it).
    void Tick(const engine::Engine& engine, const UserInput* input, const MyPlayer* body);
    /// A revive follows the tick noted last; the shared random generator is read now.
    void NoteRevive();
    /// Ends the run: the ticks after the last one with the body in play are dropped.
    void Finish(ReplayOutcome outcome);
    /// Drops the recording.
    void Clear();

    /// Finished; the replay and the track are whole.
    [[nodiscard]] bool Finished() const { return finished_; }
    /// The run so far (whole once finished).
    [[nodiscard]] const Replay& Result() const { return replay_; }
    /// The body's track so far.
    [[nodiscard]] const GhostTrack& Track() const { return track_; }
    /// Ticks of play (game time running) noted so far.
    [[nodiscard]] int PlayedTicks() const { return played_; }
    /// Ticks noted up to the last one with the body in play (where a run cut at its last fall ends).
    [[nodiscard]] size_t TicksToLastInPlay() const { return lastInPlay_; }
    /// Whole metres the body rose above where it was at the first tick, at the most.
    [[nodiscard]] int ClimbedMetres() const;
    /// The screen changed shape during the run (a window resized): the view, and with it the endless
    /// course, went otherwise than a replay on one shape can play, so the run is not kept.
    [[nodiscard]] bool ScreenChanged() const { return screenChanged_; }

private:
    Replay replay_;
    GhostTrack track_;
    int64_t beginFrame_ = 0;
    int played_ = 0;
    size_t lastInPlay_ = 0;  // ticks noted up to the last one with the body in play
    int playedAtLastInPlay_ = 0;
    bool hasStart_ = false;
    float startY_ = 0.0f;
    float topY_ = 0.0f;
    bool recording_ = false;
    bool finished_ = false;
    bool screenChanged_ = false;
};

}  // namespace game
