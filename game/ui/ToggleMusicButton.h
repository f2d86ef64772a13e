#pragma once

#include "game/ui/ToggleButton.h"

namespace game {

/// The music switch: shows the stored music setting when enabled and writes changes back to
/// the sound service. The first showing writes nothing (the enabling hook runs before start-up,
/// while no callback is set yet).
class ToggleMusicButton : public ToggleButton {
protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace game
