/*
 * Runs a pool of tweens frame by frame. A creation call takes a slot, fills in its target and
 * appends its index to order_; Update walks that list, and Advance carries a tween through its
 * delay, start value, writes and completion. Sequences live in the same pool and pass time on to
 * the members they own. Ending a tween only marks its slot and raises its generation, so ids go
 * stale at once; the slot is freed in Recycle, which waits until no update is walking the pool.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/IHasColor.h"

namespace engine {

namespace {

// Sums of 1/60 s steps drift by a few ulps; without this slack a 1 s tween could take 61 frames.
constexpr float kTimeSlack = 1e-5f;

float NonNegative(float v) {
    return v > 0.0f ? v : 0.0f;
}

}  // namespace

TweenManager::~TweenManager() {
    KillAll();
    HandleRegistry::Release(registryHandle_);
}

// ---------------------------------------------------------------- pool

TweenSlot* TweenManager::Find(TweenId id) {
    if (id.slot >= slots_.size()) return nullptr;
    TweenSlot& s = Slot(id.slot);
    // An id that was never filled in has generation 0, which no slot starts with, so it fails here
    // even though slot 0 may exist.
    return s.generation == id.generation && s.state == SlotState::Active ? &s : nullptr;
}

bool TweenManager::IsLive(TweenId id) const {
    return id.slot < slots_.size() && Slot(id.slot).generation == id.generation &&
           Slot(id.slot).state == SlotState::Active;
}

TweenHandle TweenManager::Create(TweenKind kind, float duration) {
    uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenSlot>());
    }
    TweenSlot& s = Slot(index);
    s.state = SlotState::Active;
    s.kind = kind;
    s.duration = NonNegative(duration);
    order_.push_back(index);
    return TweenHandle(this, registryHandle_, TweenId{index, s.generation});
}

TweenHandle TweenManager::CreateTransformTween(TweenKind kind, Ref<GameObject> target, float duration) {
    // The empty handle has generation 0, so the Find in Move, Scale and Rotate returns null and
    // they skip filling a slot.
    if (target.Get() == nullptr) return {};
    TweenHandle h = Create(kind, duration);
    Slot(h.id_.slot).object = target;
    return h;
}

void TweenManager::MarkDead(uint32_t index) {
    TweenSlot& s = Slot(index);
    if (s.state != SlotState::Active) return;
    s.state = SlotState::Dead;
    // Raising the generation before any callback runs makes existing ids stale at once. The state
    // check above keeps a slot from entering deadSlots_ twice.
    ++s.generation;
    deadSlots_.push_back(index);
    if (s.kind != TweenKind::Sequence) return;
    // Members still running end with their sequence. AddToSequence refuses sequences as members,
    // so this recursion goes one level deep.
    for (size_t k = 0; k < Slot(index).entries.size(); ++k) {
        const TweenId member = Slot(index).entries[k].member;
        if (IsLive(member)) MarkDead(member.slot);
    }
}

void TweenManager::Recycle() {
    // order_ is purged before the slots become free; otherwise a reused slot could be listed twice
    // and advance twice per frame. Owned members leave the list too, as their sequence drives
    // them.
    std::erase_if(order_, [this](uint32_t i) { return Slot(i).state != SlotState::Active || Slot(i).owned; });
    for (const uint32_t i : deadSlots_) {
        Slot(i).Reset();
        freeSlots_.push_back(i);
    }
    deadSlots_.clear();
}

void TweenManager::Kill(TweenId id) {
    if (IsLive(id)) MarkDead(id.slot);
}

void TweenManager::KillAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i) MarkDead(i);
    // Inside an update the slots are still being walked; recycling waits for its end.
    if (!updating_) Recycle();
}

int TweenManager::KillTweensOf(const GameObject& obj) {
    const HandleId target = obj.Handle();
    int killed = 0;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const TweenSlot& s = Slot(i);
        if (s.state != SlotState::Active) continue;
        // A fade stores its component's owner in object, so it matches here as well.
        if (s.object.Id() == target || (s.hasLink && s.link.Id() == target)) {
            MarkDead(i);
            ++killed;
        }
    }
    return killed;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->state == SlotState::Active; }));
}

// ---------------------------------------------------------------- creation

TweenHandle TweenManager::Move(Ref<GameObject> target, Vector3 to, Axes axes, Space space, float duration) {
    const TweenHandle h =
        CreateTransformTween(space == Space::World ? TweenKind::MoveWorld : TweenKind::MoveLocal, target, duration);
    if (TweenSlot* s = Find(h.id_)) {
        s->toVector = to;
        s->axes = static_cast<uint8_t>(axes);
    }
    return h;
}

TweenHandle TweenManager::Scale(Ref<GameObject> target, Vector3 to, Axes axes, float duration) {
    const TweenHandle h = CreateTransformTween(TweenKind::ScaleLocal, target, duration);
    if (TweenSlot* s = Find(h.id_)) {
        s->toVector = to;
        s->axes = static_cast<uint8_t>(axes);
    }
    return h;
}

TweenHandle TweenManager::Rotate(Ref<GameObject> target, float degrees, float duration) {
    const TweenHandle h = CreateTransformTween(TweenKind::RotateLocal, target, duration);
    if (TweenSlot* s = Find(h.id_)) s->toValue = degrees;
    return h;
}

TweenHandle TweenManager::Fade(Ref<Component> component, IHasColor* color, float alpha, float duration) {
    Component* c = component.Get();
    if (c == nullptr || color == nullptr) return {};
    const TweenHandle h = Create(TweenKind::Fade, duration);
    TweenSlot& s = Slot(h.id_.slot);
    s.component = component;
    s.object = Ref<GameObject>(&c->gameObject());
    s.color = color;
    s.toValue = alpha;
    return h;
}

TweenHandle TweenManager::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                                float duration) {
    if (!getter || !setter) return {};
    const TweenHandle h = Create(TweenKind::Float, duration);
    TweenSlot& s = Slot(h.id_.slot);
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    s.toValue = to;
    return h;
}

TweenHandle TweenManager::FloatFromTo(float from, float to, std::function<void(float)> setter, float duration) {
    if (!setter) return {};
    const TweenHandle h = Create(TweenKind::Float, duration);
    TweenSlot& s = Slot(h.id_.slot);
    s.setter = std::move(setter);
    s.hasFrom = true;
    s.fromValue = from;
    s.toValue = to;
    return h;
}

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> action) {
    // The wait is stored as the duration, so a delay set on the handle comes on top: 0.5 s after a
    // 0.2 s delay fires at 0.7 s.
    const TweenHandle h = Create(TweenKind::Call, seconds);
    Slot(h.id_.slot).action = std::move(action);
    return h;
}

SequenceHandle TweenManager::CreateSequence() {
    // A sequence's end comes from its timeline, not from this duration. With no entries it counts
    // as finished on its first step.
    return SequenceHandle(Create(TweenKind::Sequence, 0.0f));
}

// ---------------------------------------------------------------- sequences

void TweenManager::AddToSequence(TweenId sequence, TweenId member, bool join) {
    TweenSlot* seq = Find(sequence);
    TweenSlot* m = Find(member);
    // A member must be a free-standing tween: not a sequence, and not already in one.
    if (seq == nullptr || m == nullptr || seq == m || m->kind == TweenKind::Sequence || m->owned) return;
    m->owned = true;
    // Whatever it did on its own so far is dropped: its timing restarts inside the sequence.
    m->started = false;
    m->elapsed = 0.0f;
    m->delayLeft = m->delay;
    SequenceEntry e;
    e.member = member;
    e.join = join;
    seq->entries.push_back(e);
    if (seq->started) PlaceEntries(*seq);
}

void TweenManager::AddIntervalToSequence(TweenId sequence, float seconds) {
    TweenSlot* seq = Find(sequence);
    if (seq == nullptr) return;
    SequenceEntry e;
    e.interval = true;
    e.length = NonNegative(seconds);
    seq->entries.push_back(e);
    if (seq->started) PlaceEntries(*seq);
}

// Lays out the entries not placed yet. An append starts at the current end of the timeline, a join
// at the start of the entry before it. Lengths 1, 2 (joined) and 0.5 give starts 0, 0 and 2 and an
// end of 2.5. Placed entries are not revisited, so a member's delay and duration count as they are
// at this moment.
void TweenManager::PlaceEntries(TweenSlot& sequence) {
    for (size_t k = sequence.placedEntries; k < sequence.entries.size(); ++k) {
        SequenceEntry& e = sequence.entries[k];
        if (!e.interval) {
            const TweenSlot* m = Find(e.member);
            e.length = m != nullptr ? m->delay + m->duration : 0.0f;
            e.done = m == nullptr;
        } else {
            e.done = true;  // a pause only stretches the timeline
        }
        e.start = e.join ? sequence.lastAppendStart : sequence.sequenceEnd;
        sequence.lastAppendStart = e.start;
        sequence.sequenceEnd = std::max(sequence.sequenceEnd, e.start + e.length);
    }
    sequence.placedEntries = sequence.entries.size();
}

// Steps the members whose start has come and returns true once the whole timeline is over.
// Generation, time and entry count are copied first because a member's callback may kill this
// sequence or append to it.
bool TweenManager::DriveSequence(uint32_t index, float dt) {
    const uint32_t generation = Slot(index).generation;
    const float now = Slot(index).elapsed;
    const size_t count = Slot(index).entries.size();
    bool allDone = true;
    for (size_t k = 0; k < count; ++k) {
        // Member callbacks may append to this sequence, so entries are re-read after each step.
        SequenceEntry& e = Slot(index).entries[k];
        if (e.done) continue;
        if (now < e.start - kTimeSlack) {
            allDone = false;
            continue;
        }
        // On its first frame a member gets only the part of the step past its start.
        const float memberDt = e.started ? dt : NonNegative(now - e.start);
        // From the next frame on the member gets whole steps. A start at 1.0 reached by a 0.1 s
        // step ending at 1.05 gives it 0.05 s now.
        e.started = true;
        const TweenId member = e.member;
        if (IsLive(member)) Advance(member.slot, memberDt);
        if (Slot(index).generation != generation) return false;
        const bool done = !IsLive(member);
        Slot(index).entries[k].done = done;
        allDone = allDone && done;
    }
    const TweenSlot& s = Slot(index);
    // Entries appended during the loop were not looked at, so a changed count keeps the sequence
    // running. The time check holds it open through a closing pause, whose entry is done from the
    // moment it is placed.
    return allDone && count == s.entries.size() && now >= s.sequenceEnd - kTimeSlack;
}

// ---------------------------------------------------------------- update

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Refuses a nested call from a callback. The flag also makes KillAll leave recycling to the
    // end of this loop.
    if (updating_) return;
    updating_ = true;
    // Tweens created by callbacks during this loop are appended past `count` and wait a frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        const TweenSlot& s = Slot(index);
        // A tween handed to a sequence earlier in this loop is still listed but must not advance
        // twice.
        if (s.state != SlotState::Active || s.owned) continue;
        Advance(index, s.realtime ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    Recycle();
}

void TweenManager::Advance(uint32_t index, float dt) {
    TweenSlot& s = Slot(index);  // slots stay put while callbacks create tweens
    const uint32_t generation = s.generation;
    if (s.TargetsGone()) {
        MarkDead(index);
        return;
    }
    if (!s.started) {
        s.delayLeft -= dt;
        if (s.delayLeft > kTimeSlack) return;
        // The part of the step beyond the delay counts as motion: 0.02 s left and a 0.05 s step
        // leave 0.03 s.
        dt = NonNegative(-s.delayLeft);
        s.started = true;
        s.elapsed = 0.0f;
        if (s.kind == TweenKind::Sequence) {
            PlaceEntries(s);
        } else {
            s.CaptureStart();
            if (s.generation != generation) return;  // a getter killed its own tween
        }
    }
    s.elapsed += dt;
    bool finished = false;
    if (s.kind == TweenKind::Sequence) {
        finished = DriveSequence(index, dt);
    } else {
        // The finish test comes first, so a zero duration never reaches the division and the last
        // step uses progress 1 whatever the ease.
        finished = s.elapsed >= s.duration - kTimeSlack;
        s.Apply(finished ? 1.0f : Evaluate(s.ease, s.elapsed / s.duration), finished);
    }
    // A setter or member callback may have killed this tween; the changed generation then keeps
    // its own callbacks from running.
    if (finished && s.generation == generation) Complete(index);
}

void TweenManager::Complete(uint32_t index) {
    TweenSlot& s = Slot(index);
    // Moved out first: the callbacks may kill or create tweens, and the slot is recycled later.
    std::function<void()> action = std::move(s.action);
    std::function<void()> onComplete = std::move(s.onComplete);
    // Marked before the callbacks, so they see the tween as ended and a Kill on it does nothing.
    MarkDead(index);
    if (action) action();
    if (onComplete) onComplete();
}

}  // namespace engine
