#pragma once

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The catalogue of popup templates. Each entry knows the class of its template's root
/// popup, through a detached sample of that class, so lookups can test "is a T".
class PopupPrefabConfig {
public:
    struct Item {
        const engine::Template* prefab = nullptr;
        std::shared_ptr<const PopupBase> sample;  ///< an unattached instance of the popup's class
    };

    std::vector<Item> items;

    /// Adds a template whose root popup component is a P.
    template <class P>
    void Add(const engine::Template& prefab) {
        items.push_back({&prefab, std::make_shared<const P>()});
    }
    /// The first template that is a T or of a class derived from T, or null.
    template <class T>
    [[nodiscard]] const engine::Template* GetPrefab() const {
        for (const Item& item : items) {
            if (dynamic_cast<const T*>(item.sample.get())) return item.prefab;
        }
        return nullptr;
    }
};

}  // namespace game
