/*
 * Turns a navigation mode into a tab index, shows the popup through the manager and then selects
 * that tab, so a reused popup does not stay on the tab it showed last.
 */
#include "game/ui/PopupGameModes.h"

#include "game/ui/GUITab.h"
#include "game/ui/PopupManager.h"

namespace game {

int PopupGameModes::TabIndexOf(NavGameMode navGameMode) {
    switch (navGameMode) {
        case NavGameMode::Endless:
            return 3;
        case NavGameMode::CustomLocal:
            return 1;
        case NavGameMode::CustomOnline:
            return 2;
        // None, which the menu's play button passes, ends here and opens the first tab.
        default:
            return 0;
    }
}

void PopupGameModes::OpenPopup(NavGameMode navGameMode) {
    const int index = TabIndexOf(navGameMode);
    PopupManager* manager = PopupManager::Instance.Get();
    if (manager == nullptr) return;
    if (PopupGameModes* popup = manager->ShowPopup<PopupGameModes>()) popup->Init(index);
}

void PopupGameModes::Init(int iniTab) {
    if (GUITab* tab = tabModes.Get()) tab->Init(iniTab);
}

}  // namespace game
