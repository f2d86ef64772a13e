#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/GUITabItemCfg.h"

namespace game {

class GUITabItem;
class ObjectPool;

/// A tab bar: one button per configured tab, built once from a pool, and one shown content
/// taken from a second pool, so switching tabs reuses the contents made before.
class GUITab : public engine::Component {
public:
    engine::Ref<ObjectPool> poolBtns;         ///< makes the tab buttons (its template carries a GUITabItem)
    engine::Ref<ObjectPool> poolContent;      ///< makes and keeps the tab contents
    std::vector<GUITabItemCfg> cfgListItems;  ///< the tabs, in display order
    float buttonGap = 16.0f;                  ///< space between two tab buttons, in the bar's units

    /// Builds the buttons on first use, then selects tab `itemIdx` as if its button had been clicked.
    void Init(int itemIdx);

    /// The tab buttons, in the order of cfgListItems (empty before the first Init).
    [[nodiscard]] const std::vector<engine::Ref<GUITabItem>>& TabButtons() const { return listTabBtns; }
    /// The content shown now, or null.
    [[nodiscard]] engine::GameObject* CurrentTabContent() const { return currentTabContent.Get(); }
    /// The name a tab's button gets: "Tab" and the letters and digits of its label.
    [[nodiscard]] static std::string ButtonName(std::string_view tabName);
    /// The index of the selected tab, -1 before any.
    [[nodiscard]] int SelectedIndex() const { return selectedIndex; }

private:
    void OnTabClicked(GUITabItem& clicked);
    void LayOutButtons();

    std::vector<engine::Ref<GUITabItem>> listTabBtns;
    engine::Ref<engine::GameObject> currentTabContent;
    int selectedIndex = -1;
};

}  // namespace game
