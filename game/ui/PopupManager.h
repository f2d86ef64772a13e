#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupPrefabConfig.h"

namespace game {

/// Opens popups by class, keeps one reusable instance per class and a stack of open ones.
class PopupManager : public engine::Component {
public:
    const PopupPrefabConfig* config = nullptr;  ///< the popup templates

    /// The newest manager created.
    static inline constinit thread_local engine::Ref<PopupManager> Instance;

    /// Shows the popup of class T (reusing its instance) and returns it for the caller to fill;
    /// null if the catalogue has no template for T.
    template <class T>
    T* ShowPopup() {
        PopupBase* popup = FindInstance(typeid(T));
        if (!popup) {
            const engine::Template* prefab = config ? config->GetPrefab<T>() : nullptr;
            if (!prefab) return nullptr;
            popup = CreateInstance(*prefab);
            if (!popup) return nullptr;
        }
        Show(*popup);
        return dynamic_cast<T*>(popup);
    }
    /// Closes the top popup at once, without animation; nothing when none is open.
    void ClosePopup();
    /// The open popups, bottom first (dead entries are skipped).
    [[nodiscard]] std::vector<PopupBase*> ActivePopups() const;
    /// The names of the open popups' objects, bottom first.
    [[nodiscard]] std::vector<std::string> ActivePopupNames() const;

private:
    void Awake() override { Instance = this; }
    PopupBase* FindInstance(const std::type_info& type) const;
    PopupBase* CreateInstance(const engine::Template& prefab);
    void Show(PopupBase& popup);

    std::vector<engine::Ref<PopupBase>> popupPool;
    std::vector<engine::Ref<PopupBase>> activePopups;
};

}  // namespace game
