#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ToggleButton.h"

namespace engine {
class Text;
}

namespace game {

/// The ghost switch: shows the stored setting when enabled and writes changes back; switched off, the
/// ghost now in play goes at once (switched on, the next attempt shows one).
class ToggleGhostButton : public ToggleButton {
public:
    engine::Ref<engine::Text> txtLabel;  ///< "Ghost: on" or "Ghost: off"

protected:
    void Start() override;
    void OnEnable() override;

private:
    void ShowLabel(bool isOn);
};

}  // namespace game
