#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

class Engine;

/// Which position or scale axes a vector tween drives; the others are left as they are.
enum class Axes : uint8_t { X = 1, Y = 2, Z = 4, XY = 3, All = 7 };

/// Runs every tween and delayed call, in game time or real time. Tweens live in a pool of
/// reused slots and are updated in creation order; a tween created during an update first moves
/// in the next one. Start values are read when a tween starts (after its delay). A tween whose
/// target or linked object is gone ends quietly, without its callback. Game code normally goes
/// through the Tweens façade.
class TweenManager {
public:
    /// A manager for `engine`'s frame (the engine creates it).
    explicit TweenManager(Engine& engine) : engine_(&engine), registryHandle_(HandleRegistry::Acquire()) {}
    /// Ends all tweens without callbacks; handles to them read inactive from now on.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every tween by the frame's game and real time (called by the engine each frame).
    void Update(float deltaTime, float unscaledDeltaTime);
    /// Ends every tween without running callbacks.
    void KillAll();

    /// Moves an object's world (Space::World) or local (Space::Self) position on the chosen axes.
    TweenHandle Move(Ref<GameObject> target, Vector3 to, Axes axes, Space space, float duration);
    /// Tweens an object's local scale on the chosen axes.
    TweenHandle Scale(Ref<GameObject> target, Vector3 to, Axes axes, float duration);
    /// Turns an object's local rotation (degrees about z) to `degrees` the shortest way.
    TweenHandle Rotate(Ref<GameObject> target, float degrees, float duration);
    /// Fades the alpha of a coloured component (`color` is that component's colour interface).
    TweenHandle Fade(Ref<Component> component, IHasColor* color, float alpha, float duration);
    /// Tweens a value read by `getter` when the tween starts and written through `setter`.
    TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    /// Tweens a value from a given start, written through `setter`.
    TweenHandle FloatFromTo(float from, float to, std::function<void(float)> setter, float duration);
    /// Calls `action` after `seconds` (game time unless set to real time).
    TweenHandle DelayedCall(float seconds, std::function<void()> action);
    /// An empty sequence, already playing; fill it before the next update.
    SequenceHandle CreateSequence();

    /// Kills, without callbacks, every tween that animates `obj`, one of its components, or is
    /// linked to it; returns how many.
    int KillTweensOf(const GameObject& obj);
    /// Kills one tween (and a sequence's unfinished members) without callbacks.
    void Kill(TweenId id);
    /// Tweens, calls and sequences not yet finished or killed (members included).
    [[nodiscard]] size_t ActiveCount() const;

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    [[nodiscard]] TweenSlot& Slot(uint32_t index) const { return *slots_[index]; }
    [[nodiscard]] TweenSlot* Find(TweenId id);
    [[nodiscard]] bool IsLive(TweenId id) const;
    TweenHandle Create(TweenKind kind, float duration);
    TweenHandle CreateTransformTween(TweenKind kind, Ref<GameObject> target, float duration);
    void AddToSequence(TweenId sequence, TweenId member, bool join);
    void AddIntervalToSequence(TweenId sequence, float seconds);
    void PlaceEntries(TweenSlot& sequence);
    void Advance(uint32_t index, float dt);
    [[nodiscard]] bool DriveSequence(uint32_t index, float dt);
    void Complete(uint32_t index);
    void MarkDead(uint32_t index);
    void Recycle();

    Engine* engine_;
    HandleId registryHandle_;
    // Each slot on its own, so callbacks that add tweens move none; a slot is reached by one load.
    std::vector<std::unique_ptr<TweenSlot>> slots_;
    std::vector<uint32_t> order_;  // active top-level slots in creation order
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> deadSlots_;  // ended, recycled after the update so indices stay stable
    bool updating_ = false;
};

}  // namespace engine
