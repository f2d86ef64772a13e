#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IHasColor.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"

namespace engine {

/// A small state machine of animation clips. Each state plays a clip; triggers move between
/// states along transitions; a non-looping clip that ends moves to its next state (or holds its
/// last pose). Clip events fire once per pass as the clip time crosses them, the end included.
/// It runs in Update, so a disabled or inactive animator neither advances nor fires anything and
/// resumes where it was; call Play() to restart a recycled object.
class Animator final : public Component {
public:
    bool useRealtime = false;  ///< advances with real time (runs on while the game is paused)

    /// Adds a state playing a clip; false when the name is taken.
    bool AddState(std::string name, AnimationClip clip);
    /// The state played first; it starts at once when nothing plays yet.
    bool SetDefaultState(std::string_view name);
    /// When `trigger` is set while in `from`, the next update moves to `to`; false for an unknown state.
    bool AddTransition(std::string_view from, std::string trigger, std::string_view to);
    /// The state entered when `state`'s non-looping clip ends; false for an unknown state.
    bool SetNextState(std::string_view state, std::string_view next);
    /// Sets a trigger; it stays set until a transition from the current state uses it, or ResetTrigger.
    void SetTrigger(std::string_view trigger);
    /// Clears a trigger.
    void ResetTrigger(std::string_view trigger);
    /// Whether a trigger is waiting.
    [[nodiscard]] bool IsTriggerSet(std::string_view trigger) const;
    /// Jumps to a state from its start; false for an unknown state.
    bool Play(std::string_view state);

    /// The current state's name, empty before any.
    [[nodiscard]] const std::string& CurrentState() const;
    /// Seconds into the current state's clip.
    [[nodiscard]] float StateTime() const { return time_; }
    /// Whether a state of that name exists.
    [[nodiscard]] bool HasState(std::string_view name) const { return IndexOf(name) >= 0; }

private:
    struct State {
        std::string name;
        AnimationClip clip;
        int next = -1;
    };
    struct Transition {
        int from;
        std::string trigger;
        int to;
    };
    struct Binding {
        Ref<GameObject> object;
        Ref<IHasColor> color;
    };

    void Update() override;

    [[nodiscard]] int IndexOf(std::string_view name) const;
    void Enter(int state);
    void TakeTransition();
    void Advance(float dt);
    /// Fires the current clip's events in [from, to] (from excluded unless a pass starts there);
    /// false when a callback changed the state or switched the animator off.
    bool FireEvents(float from, float to, bool includeFrom);
    void Bind();
    void ApplyPose(float time);

    // States live behind pointers so an event callback adding a state cannot move the clip it runs from.
    std::vector<std::unique_ptr<State>> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<Binding> bindings_;
    int default_ = -1;
    int current_ = -1;
    float time_ = 0.0f;
    bool passStart_ = true;  // the next advance may fire events sitting exactly at time_
    bool finished_ = false;  // a non-looping clip with no next state reached its end
    bool bound_ = false;
    uint32_t entries_ = 0;  // counts state entries, so callbacks that switch state are noticed
};

}  // namespace engine
