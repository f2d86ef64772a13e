#pragma once

#include "engine/core/Ref.h"
#include "game/flow/GameMode.h"
#include "game/ui/PopupBase.h"

namespace game {

class GUITab;

/// The game-modes popup of the menu: a tab bar with one tab per way to play, in the order
/// normal levels, own levels, online levels, endless.
class PopupGameModes : public PopupBase {
public:
    engine::Ref<GUITab> tabModes;  ///< the popup's tab bar

    /// Shows the popup on the tab of a navigation mode (see TabIndexOf).
    static void OpenPopup(NavGameMode navGameMode);
    /// The tab a navigation mode reopens: Endless 3, CustomLocal 1, CustomOnline 2, every other 0.
    [[nodiscard]] static int TabIndexOf(NavGameMode navGameMode);

    /// Selects tab `iniTab`.
    void Init(int iniTab);
    /// The close button: closes the popup with its animation.
    void OnBtnClicked_close() { ClosePopup(); }
};

}  // namespace game
