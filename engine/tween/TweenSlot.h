#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/IHasColor.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

/// What a tween animates.
enum class TweenKind : uint8_t { MoveWorld, MoveLocal, ScaleLocal, RotateLocal, Fade, Float, Call, Sequence };

/// Whether a pooled slot holds a running tween, a finished one waiting to be recycled, or nothing.
enum class SlotState : uint8_t { Free, Active, Dead };

/// One step of a sequence: a member tween or a pause, placed on the sequence's timeline.
struct SequenceEntry {
    TweenId member;         ///< the member tween (none for a pause)
    float start = 0.0f;     ///< when it begins on the timeline, seconds
    float length = 0.0f;    ///< delay plus duration (or the pause), seconds
    bool join = false;      ///< starts with the previous append instead of after everything
    bool interval = false;  ///< a pause, not a tween
    bool started = false;   ///< the sequence has begun driving it
    bool done = false;      ///< finished, skipped or a pause already placed
};

/// A pooled tween: its settings, its progress and what it writes to. Slots are reused, so
/// Reset keeps the sequence list's capacity.
struct TweenSlot {
    uint32_t generation = 1;             ///< changes whenever the tween ends, so stale handles read inactive
    SlotState state = SlotState::Free;   ///< free, running or ended
    TweenKind kind = TweenKind::Call;    ///< what it animates
    Ease ease = Ease::OutQuad;           ///< shape of the progress
    uint8_t axes = 7;                    ///< bit 0 x, bit 1 y, bit 2 z (vector tweens)
    bool realtime = false;               ///< advanced by real time instead of game time
    bool started = false;                ///< past its delay, start value captured
    bool owned = false;                  ///< driven by a sequence, not by the manager
    bool hasFrom = false;                ///< float tween with a given start value
    bool hasLink = false;                ///< ends quietly once `link` is gone
    float duration = 0.0f;               ///< seconds of motion after the delay
    float delay = 0.0f;                  ///< seconds to wait before starting
    float delayLeft = 0.0f;              ///< delay still to wait
    float elapsed = 0.0f;                ///< seconds of motion so far
    Vector3 fromVector;                  ///< vector tweens: value at the start
    Vector3 toVector;                    ///< vector tweens: target
    float fromValue = 0.0f;              ///< scalar tweens: value at the start
    float toValue = 0.0f;                ///< scalar tweens: target
    float span = 0.0f;                   ///< rotation: the signed shortest turn from start to target
    Ref<GameObject> object;              ///< transform tweens; the owner of the component for fades
    Ref<Component> component;            ///< fades
    IHasColor* color = nullptr;          ///< fades: the component's colour interface
    Ref<GameObject> link;                ///< see hasLink
    std::function<float()> getter;       ///< float tweens: reads the start value
    std::function<void(float)> setter;   ///< float tweens: writes each value
    std::function<void()> action;        ///< delayed calls and sequence callbacks
    std::function<void()> onComplete;    ///< runs after the final value
    std::vector<SequenceEntry> entries;  ///< sequences: the steps in the order added
    size_t placedEntries = 0;            ///< entries already laid out on the timeline
    float sequenceEnd = 0.0f;            ///< sequences: end of the timeline so far
    float lastAppendStart = 0.0f;        ///< sequences: where a Join starts

    /// Whether the target or the linked object is gone (or about to be destroyed this frame).
    [[nodiscard]] bool TargetsGone() const;
    /// Reads the start value from the target (runs once, when the delay is over).
    void CaptureStart();
    /// Writes the value at eased progress k; the final step writes the target exactly.
    void Apply(float k, bool final);
    /// Empties the slot for reuse.
    void Reset();
};

}  // namespace engine
