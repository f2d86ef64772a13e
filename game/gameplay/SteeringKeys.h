#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UserInput;
class UserInputButton;

/// Keys as fingers on the steering buttons: each held key (the arrows, A and D, the gamepad's
/// d-pad and stick) presses its button through the button's own press and release, as a finger of
/// its own, so two keys hold two buttons and a key let go of leaves a button another key holds.
/// A key held while its button cannot be pressed (hidden, or under the scene loader's cover or a
/// popup) presses it as soon as it can, so a key held as a level appears steers once play starts.
/// It sits ahead of the buttons in the update order, so a key's press is seen in its frame.
class SteeringKeys : public engine::Component {
public:
    engine::Ref<UserInput> steering;  ///< the steering buttons

    /// The finger number of the first key; each key goes by its own above it.
    static constexpr int kFirstKeyPointer = 110;

private:
    struct Key {
        bool held = false;         // down now, by its events
        bool releaseNext = false;  // went down and up in one frame: the press is seen for one frame
        bool pressing = false;     // this key holds its button
    };
    static constexpr int kKeys = 8;

    void Update() override;
    void OnDisable() override;
    [[nodiscard]] UserInputButton* ButtonOf(int index) const;

    std::array<Key, kKeys> keys{};
    bool idle = true;  // every key is up and holds nothing: a frame without a key event has nothing to do
};

}  // namespace game
