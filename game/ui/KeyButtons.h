#pragma once

#include "engine/core/Component.h"
#include "game/ui/KeyAction.h"

namespace game {

/// Turns Back, Confirm and Start keys into presses of the on-screen buttons marked for them
/// (KeyShortcut), as a tap on the button would: only a button shown, usable and not covered by
/// anything that would take the tap (the top popup's backdrop, the scene loader's cover) is pressed.
/// While a text field takes typing only Escape and Enter act, Enter once the field has let go.
class KeyButtons : public engine::Component {
public:
    /// The finger number a key's tap goes by, apart from every real finger.
    static constexpr int kKeyPointer = 100;

    /// Presses the button a key action stands for now; false when none is there to press.
    bool Press(KeyAction action);

private:
    void Update() override;
};

}  // namespace game
