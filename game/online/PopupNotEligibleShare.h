#pragma once

#include "game/ui/PopupBase.h"

namespace game {

/// Explains why a level cannot be shared yet: it needs at least five blocks, one of them the
/// finish rope.
class PopupNotEligibleShare : public PopupBase {
public:
    /// Closes the popup with its animation (once per opening).
    void OnBtnClicked_ok();

    void OnShowPopup() override;

private:
    bool closing = false;
};

}  // namespace game
