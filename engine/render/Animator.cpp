/*
 * Drives a state machine of clips. Each update enters the default state if nothing plays, takes at
 * most one transition, then advances the clip time, firing events and posing the targets. States
 * are referred to by their index in a list that only grows, so stored indices stay valid. Entering
 * a state drops the target bindings, and the next pose looks them up again. Event callbacks may
 * call back into the animator, so the entry counter is compared after each one.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// A long frame over a short looping clip wraps a few times at most; the rest of the time is dropped.
constexpr int kMaxPassesPerAdvance = 8;

}  // namespace

int Animator::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::AddState(std::string name, AnimationClip clip) {
    if (IndexOf(name) >= 0) return false;
    states_.push_back(std::make_unique<State>(State{std::move(name), std::move(clip), -1}));
    return true;
}

bool Animator::SetDefaultState(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) return false;
    default_ = index;
    // A new default does not interrupt a state that is already playing.
    if (current_ < 0) Enter(index);
    return true;
}

bool Animator::AddTransition(std::string_view from, std::string trigger, std::string_view to) {
    const int a = IndexOf(from), b = IndexOf(to);
    if (a < 0 || b < 0) return false;
    transitions_.push_back({a, std::move(trigger), b});
    return true;
}

bool Animator::SetNextState(std::string_view state, std::string_view next) {
    const int a = IndexOf(state), b = IndexOf(next);
    if (a < 0 || b < 0) return false;
    states_[static_cast<size_t>(a)]->next = b;
    return true;
}

void Animator::SetTrigger(std::string_view trigger) {
    // Held once however often it is set, so a single transition uses it up.
    if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::any_of(triggers_.begin(), triggers_.end(), [&](const std::string& t) { return t == trigger; });
}

bool Animator::Play(std::string_view state) {
    const int index = IndexOf(state);
    if (index < 0) return false;
    Enter(index);
    return true;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)]->name : none;
}

void Animator::Update() {
    if (current_ < 0) {
        if (default_ < 0) return;
        Enter(default_);
    }
    // Taken before advancing, so a newly entered state already receives this frame's time.
    TakeTransition();
    Advance(useRealtime ? engine().UnscaledDeltaTime() : engine().DeltaTime());
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0.0f;
    passStart_ = true;
    finished_ = false;
    bound_ = false;  // targets are looked up again: the object tree may have changed since
    // Counts re-entry of the same state too, which comparing current_ would miss.
    ++entries_;
}

// Transitions are tried in the order added, so the earlier one wins when several triggers are set.
// Returning after the first keeps one update from chaining through several states, and triggers
// that were not used stay set.
void Animator::TakeTransition() {
    for (const Transition& t : transitions_) {
        if (t.from != current_ || !IsTriggerSet(t.trigger)) continue;
        ResetTrigger(t.trigger);
        Enter(t.to);
        return;
    }
}

// Splits the step at each clip end. A looping 1 s clip at 0.9 s given 0.3 s aims for 1.2: it fires
// events up to 1.0, wraps to 0 with 0.2 left, and stops at 0.2.
void Animator::Advance(float dt) {
    if (current_ < 0 || finished_) return;
    float target = time_ + std::max(dt, 0.0f);
    for (int pass = 0; pass < kMaxPassesPerAdvance; ++pass) {
        const State& state = *states_[static_cast<size_t>(current_)];
        const float end = state.clip.duration;
        const bool reachesEnd = target >= end;
        const float stop = reachesEnd ? end : target;
        // Stop at once when a callback entered another state: Enter has already reset time_, and
        // storing the old clip's stop would start the new one partway through.
        if (!FireEvents(time_, stop, passStart_)) return;
        passStart_ = false;
        time_ = stop;
        if (!reachesEnd) break;
        // A looping clip of zero length is treated as ending, since wrapping it would use up no
        // time.
        if (state.clip.loop && end > 0.0f) {
            target -= end;
            time_ = 0.0f;
            passStart_ = true;
            continue;
        }
        // The last pose is applied before leaving, so targets end exactly on it even if the step
        // overshot. The overshoot is not carried over: the next state starts at 0 on the following
        // update.
        ApplyPose(end);
        if (state.next >= 0) {
            Enter(state.next);
        } else {
            finished_ = true;
        }
        return;
    }
    ApplyPose(time_);
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const uint32_t entry = entries_;
    const std::vector<AnimationClip::Event>& events = states_[static_cast<size_t>(current_)]->clip.Events();
    for (const AnimationClip::Event& e : events) {
        if (e.time > to) break;  // sorted by time
        // The previous step ended at `from` and fired what sat there, so an event at 0.5 s is
        // skipped when a step continues from 0.5. Only a fresh pass includes its start.
        if (includeFrom ? e.time < from : e.time <= from) continue;
        e.callback();
        if (entries_ != entry || !IsActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Bind() {
    const std::vector<AnimationClip::Track>& tracks = states_[static_cast<size_t>(current_)]->clip.Tracks();
    // One binding per track at the same index. A path that isn't found leaves an empty reference
    // rather than shifting the others.
    bindings_.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        GameObject* target = &gameObject();
        if (!tracks[i].targetPath.empty()) {
            Transform* found = transform().Find(tracks[i].targetPath);
            target = found ? &found->gameObject() : nullptr;
        }
        bindings_[i].object = Ref<GameObject>(target);
        IHasColor* colored =
            target && tracks[i].property == AnimatedProperty::Color ? target->GetComponent<IHasColor>() : nullptr;
        // Casting a null pointer gives null, so tracks that drive no colour need no case of their
        // own.
        bindings_[i].color = Ref<IHasColor>(colored, dynamic_cast<const Object*>(colored));
    }
    bound_ = true;
}

void Animator::ApplyPose(float time) {
    if (!bound_) Bind();
    const std::vector<AnimationClip::Track>& tracks = states_[static_cast<size_t>(current_)]->clip.Tracks();
    for (size_t i = 0; i < tracks.size() && i < bindings_.size(); ++i) {
        GameObject* target = bindings_[i].object.Get();
        if (!target) continue;  // a missing or destroyed target is skipped, not an error
        const AnimationClip::Value v = AnimationClip::Sample(tracks[i], time);
        switch (tracks[i].property) {
            case AnimatedProperty::LocalPosition:
                target->transform().SetLocalPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalScale:
                target->transform().SetLocalScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalRotation:
                target->transform().SetLocalRotation(v[0]);
                break;
            case AnimatedProperty::Color:
                // Checked apart from the object, because the colour component can be missing while
                // its object is still there.
                if (IHasColor* c = bindings_[i].color.Get()) c->SetColor({v[0], v[1], v[2], v[3]});
                break;
        }
    }
}

}  // namespace engine
