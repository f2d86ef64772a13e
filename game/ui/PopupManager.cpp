/*
 * Makes, shows and stacks popups. An instance found in popupPool is reused, otherwise one is
 * created; Show then raises it and pushes it on activePopups. Closing deactivates the popup but
 * leaves it in the pool for its next showing.
 */
#include "game/ui/PopupManager.h"

namespace game {

PopupBase* PopupManager::FindInstance(const std::type_info& type) const {
    for (const auto& ref : popupPool) {
        PopupBase* p = ref.Get();
        // Compares the object's real class, so a derived popup does not answer a request for its
        // base.
        if (p && typeid(*p) == type) return p;
    }
    return nullptr;
}

PopupBase* PopupManager::CreateInstance(const engine::Template& prefab) {
    // Parented to the manager, which makes the popups siblings that Show can reorder.
    engine::GameObject& obj = engine().Instantiate(prefab, &transform());
    PopupBase* popup = obj.GetComponent<PopupBase>();
    if (!popup) return nullptr;
    popupPool.emplace_back(popup);
    return popup;
}

void PopupManager::Show(PopupBase& popup) {
    // Over every other popup, also when it was made before the one it is shown over.
    popup.transform().SetAsLastSibling();
    popup.gameObject().SetActive(true);
    popup.OnShowPopup();
    activePopups.emplace_back(&popup);
}

void PopupManager::ClosePopup() {
    while (!activePopups.empty()) {
        engine::Ref<PopupBase> top = activePopups.back();
        // Removed before OnClosePopup runs, so a popup shown from within that call is not popped
        // instead.
        activePopups.pop_back();
        if (PopupBase* popup = top.Get()) {
            popup->OnClosePopup();
            popup->gameObject().SetActive(false);
            return;
        }
    }
}

std::vector<PopupBase*> PopupManager::ActivePopups() const {
    std::vector<PopupBase*> out;
    for (const auto& ref : activePopups) {
        if (PopupBase* p = ref.Get()) out.push_back(p);
    }
    return out;
}

std::vector<std::string> PopupManager::ActivePopupNames() const {
    std::vector<std::string> out;
    for (PopupBase* p : ActivePopups()) out.push_back(p->gameObject().name);
    return out;
}

}  // namespace game
