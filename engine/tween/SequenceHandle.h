#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class GameObject;

/// A timeline of tweens, pauses and callbacks that plays as one tween. Members are driven by
/// the sequence only; a member whose target dies is skipped and the rest plays on. The timeline
/// is laid out when the sequence starts (after its delay), so members' delays and durations
/// must be set before then; later appends go on at the end. Stale handles do nothing.
class SequenceHandle {
public:
    SequenceHandle() = default;

    /// Plays `tween` after everything added so far (its own delay counts as part of it).
    SequenceHandle Append(TweenHandle tween) const;
    /// Plays `tween` together with the last appended step.
    SequenceHandle Join(TweenHandle tween) const;
    /// Waits `seconds` after everything added so far.
    SequenceHandle AppendInterval(float seconds) const;
    /// Runs `callback` once everything added so far has played.
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    /// Waits this many seconds before the timeline starts (only before it has started).
    SequenceHandle SetDelay(float seconds) const;
    /// Advances by real time, so it runs on while the game is paused.
    SequenceHandle SetRealtime(bool realtime = true) const;
    /// Runs `callback` once, after the last step (replaces an earlier one).
    SequenceHandle OnComplete(std::function<void()> callback) const;
    /// Ends the sequence quietly once `object` is gone (a null reference removes the link).
    SequenceHandle SetLink(Ref<GameObject> object) const;
    /// Ends the sequence and every member that has not finished, without callbacks.
    void Kill() const { self_.Kill(); }

    /// Not yet finished or killed.
    [[nodiscard]] bool IsActive() const { return self_.IsActive(); }
    /// Active and past its delay.
    [[nodiscard]] bool IsPlaying() const { return self_.IsPlaying(); }

private:
    friend class TweenManager;

    explicit SequenceHandle(TweenHandle self) : self_(self) {}
    void Add(TweenHandle tween, bool join) const;

    TweenHandle self_;
};

}  // namespace engine
