#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/KeyAction.h"

namespace game {

/// Marks the button on its object as what a key action presses (KeyButtons): Back on a popup's
/// close action and on the pause button, Confirm on a popup's main button. Of several shown at
/// once, the one a tap could reach with the lowest rank is pressed.
class KeyShortcut : public engine::Component {
public:
    KeyAction action = KeyAction::None;
    int rank = 0;  ///< lower goes first, e.g. Next before Retry on the pass popup

    /// The shortcuts enabled now, in the order they were enabled.
    [[nodiscard]] static const std::vector<engine::Ref<KeyShortcut>>& Enabled() { return enabled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline thread_local std::vector<engine::Ref<KeyShortcut>> enabled;
};

}  // namespace game
