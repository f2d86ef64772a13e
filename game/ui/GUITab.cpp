/*
 * Runs a row of tabs: Init spawns the buttons from the configured tabs and selects one, and
 * OnTabClicked swaps the content shown. Init's selection and a player's click both go through
 * OnTabClicked, so they behave alike. A button's place in listTabBtns is used as the index into
 * cfgListItems, so the two lists must keep the same order.
 */
#include "game/ui/GUITab.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GUITabItem.h"
#include "game/ui/IGUITabContent.h"
#include "game/util/ObjectPool.h"

namespace game {

std::string GUITab::ButtonName(std::string_view tabName) {
    // "My\\nLevels" -> "TabMyLevels": the letters and digits of the label, so each button can be
    // told apart (and targeted by automation) as the level buttons are.
    std::string name = "Tab";
    for (size_t i = 0; i < tabName.size(); ++i) {
        const char c = tabName[i];
        // The label holds a backslash and an n as two characters; skipping both keeps the n out of
        // the name, which would otherwise be TabMynLevels.
        if (c == '\\' && i + 1 < tabName.size() && tabName[i + 1] == 'n') {
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    return name;
}

// The buttons are made only while the list is empty, so later calls just select. An index out of
// range, such as -1, leaves the selection as it was.
void GUITab::Init(int itemIdx) {
    ObjectPool* buttons = poolBtns.Get();
    if (listTabBtns.empty() && buttons != nullptr && buttons->prefab != nullptr) {
        const engine::Ref<GUITab> self(this);
        for (const GUITabItemCfg& cfg : cfgListItems) {
            GUITabItem* item = buttons->Spawn<GUITabItem>();
            if (item == nullptr) continue;
            item->SetData(cfg.tabName, [self](GUITabItem& clicked) {
                if (GUITab* tab = self.Get()) tab->OnTabClicked(clicked);
            });
            item->gameObject().name = ButtonName(cfg.tabName);
            listTabBtns.emplace_back(item);
        }
        LayOutButtons();
    }
    if (itemIdx < 0 || itemIdx >= static_cast<int>(listTabBtns.size())) return;
    if (GUITabItem* item = listTabBtns[static_cast<size_t>(itemIdx)].Get()) OnTabClicked(*item);
}

void GUITab::OnTabClicked(GUITabItem& clicked) {
    for (const engine::Ref<GUITabItem>& ref : listTabBtns) {
        if (GUITabItem* item = ref.Get()) item->SetIsPress(false);
    }
    clicked.SetIsPress(true);

    if (engine::GameObject* shown = currentTabContent.Get()) {
        if (IGUITabContent* content = shown->GetComponent<IGUITabContent>()) content->OnHide();
        shown->SetActive(false);  // back to its pool
    }
    // Cleared before the early returns below, so a tab without content leaves no reference to the
    // old one.
    currentTabContent.Reset();

    const auto it = std::find_if(listTabBtns.begin(), listTabBtns.end(),
                                 [&clicked](const engine::Ref<GUITabItem>& ref) { return ref.Get() == &clicked; });
    selectedIndex = it == listTabBtns.end() ? -1 : static_cast<int>(it - listTabBtns.begin());
    ObjectPool* contents = poolContent.Get();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(cfgListItems.size()) || contents == nullptr) return;
    const engine::Template* prefab = cfgListItems[static_cast<size_t>(selectedIndex)].contentPrefab;
    if (prefab == nullptr) return;
    engine::GameObject& shown = contents->Spawn(*prefab);
    currentTabContent = &shown;
    // selectedIndex and currentTabContent are already up to date when OnShow runs.
    if (IGUITabContent* content = shown.GetComponent<IGUITabContent>()) content->OnShow();
}

void GUITab::LayOutButtons() {
    // The bar is split into equal slots, one per button, in the order of the tabs.
    const float n = static_cast<float>(listTabBtns.size());
    for (size_t i = 0; i < listTabBtns.size(); ++i) {
        GUITabItem* item = listTabBtns[i].Get();
        auto* rt = item ? item->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (rt == nullptr) continue;
        // With 4 buttons, the one at index 1 gets anchors 0.25 to 0.5. The loop body does not run
        // for an empty list, so n is not zero here.
        const float x0 = static_cast<float>(i) / n, x1 = static_cast<float>(i + 1) / n;
        rt->SetAnchors({x0, 0.0f}, {x1, 1.0f});
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0.0f, 0.0f};
        // Takes half the gap off each side, so neighbours stand buttonGap apart and half of it is
        // left at both ends of the bar.
        rt->sizeDelta = {-buttonGap, 0.0f};
    }
}

}  // namespace game
