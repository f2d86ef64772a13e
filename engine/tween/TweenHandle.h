#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class TweenManager;
struct TweenSlot;

/// Names one tween in its manager's pool; stale once that tween has ended.
struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0;  ///< 0 names nothing (slots start at generation 1)
    constexpr bool operator==(const TweenId&) const = default;
};

/// A tween, delayed call or sequence member, as seen by game code. Safe to keep after the tween
/// ended or its engine was destroyed: every call on a stale handle does nothing. The setters
/// return the handle so they chain.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Sets the ease (the default is OutQuad).
    TweenHandle SetEase(Ease ease) const;
    /// Waits this many seconds before starting (only before it has started; negative counts as 0).
    TweenHandle SetDelay(float seconds) const;
    /// Advances by real time, so it runs on while the game is paused (ignored inside a sequence).
    TweenHandle SetRealtime(bool realtime = true) const;
    /// Runs `callback` once, right after the final value is set (replaces an earlier one).
    TweenHandle OnComplete(std::function<void()> callback) const;
    /// Ends the tween quietly once `object` is gone (a null reference removes the link).
    TweenHandle SetLink(Ref<GameObject> object) const;
    /// Ends the tween where it is, without its callback.
    void Kill() const;

    /// Not yet finished or killed (waiting out its delay counts).
    [[nodiscard]] bool IsActive() const;
    /// Active and past its delay.
    [[nodiscard]] bool IsPlaying() const;
    /// The tween's pool id.
    [[nodiscard]] TweenId Id() const { return id_; }

private:
    friend class TweenManager;
    friend class SequenceHandle;

    TweenHandle(TweenManager* manager, HandleId managerHandle, TweenId id)
        : manager_(manager), managerHandle_(managerHandle), id_(id) {}
    // The slot while the tween and its manager are alive, else null.
    [[nodiscard]] TweenSlot* Resolve() const;

    TweenManager* manager_ = nullptr;
    HandleId managerHandle_{};
    TweenId id_{};
};

}  // namespace engine
