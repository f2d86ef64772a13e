#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/TraceEvent.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInputButton.h"

namespace game {

/// Which button to hold (-1 left, 0 none, +1 right) so the body comes to rest near `targetX`: on with a
/// button (`held`, 0 for none) while the body's resting point still falls short of the target, else
/// decided afresh: the shortest press a thumb makes, or nothing when that would overshoot or the body
/// already slides the right way faster than a press would start it. `tolerance` and `targetX` are world
/// units, `dt` the tick in seconds.
[[nodiscard]] int SteerChoice(const MyPlayer& body, float targetX, int held, float tolerance, float dt);

/// Steers the player body towards a wanted x by pressing and lifting the two on-screen steering
/// buttons through the engine's input queue, the way two thumbs would (one finger per button, see
/// TraceFinger), and records every press and lift as a trace event. Like a thumb it holds each
/// press at least `kMinHoldFrames` ticks and never presses a button again the frame after lifting
/// it. Call one steering method per frame, between two engine ticks. It holds at most one button
/// at a time and reads only the body's own state, so the same calls on the same game give the
/// same presses.
class SteeringBot {
public:
    /// Ticks a press is held at the least.
    static constexpr int kMinHoldFrames = 4;
    /// Ticks between lifting a button and pressing it again, at the least.
    static constexpr int kMinRepressFrames = 2;

    /// The steering buttons to press; starts a new trace counted from the current frame.
    void SetButtons(UserInputButton& left, UserInputButton& right);
    /// The body to steer; without one the bot steers `MyPlayer::Instance`.
    void SetBody(MyPlayer* body);
    /// How close to the target counts as there (world units); 0.05 by default.
    void SetTolerance(float tolerance) { tolerance_ = tolerance < 0.0f ? 0.0f : tolerance; }

    /// Decides this frame's buttons so the body heads for `targetX` and stops near it.
    void SteerTowards(float targetX);
    /// Lifts any held button: the body coasts to a stop.
    void Release();
    /// Forgets the recorded events and counts frames from now (the next tick is frame 1).
    void StartTrace();

    /// The presses and lifts so far, frames counted from the start of the trace.
    [[nodiscard]] const std::vector<TraceEvent>& Trace() const { return trace_; }
    /// The frame number the next tick will have in the trace.
    [[nodiscard]] int NextFrame() const;
    /// The button held now: -1 left, +1 right, 0 none.
    [[nodiscard]] int HeldDirection() const { return held_; }

private:
    enum class Side { Left, Right };

    [[nodiscard]] MyPlayer* Body() const;
    [[nodiscard]] UserInputButton* Button(Side side) const;
    void Press(Side side);
    void Lift(Side side);
    /// Queues a finger's press or lift at the middle of the button; false when it has no place on
    /// the screen to be touched.
    bool Touch(Side side, bool down);
    void Record(Side side, bool down);
    /// Chooses -1, 0 or +1: the button to hold this frame.
    [[nodiscard]] int Decide(const MyPlayer& body, float targetX) const;

    engine::Ref<UserInputButton> left_;
    engine::Ref<UserInputButton> right_;
    engine::Ref<MyPlayer> body_;
    std::vector<TraceEvent> trace_;
    int64_t startFrame_ = 0;
    int held_ = 0;
    // The held button was pressed this frame already; a release and a new press need a frame apart.
    int lastPressFrame_ = -1;
    int lastLiftFrame_ = -1000;  // the frame of the last lift, and of which button
    int lastLifted_ = 0;
    float tolerance_ = 0.05f;
};

}  // namespace game
