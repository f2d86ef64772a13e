/*
 * Recycles objects by their active switch: off means free, on means taken, and there is no
 * separate free list. Spawn looks for a free instance and creates and records one only when none
 * is found.
 */
#include "game/util/ObjectPool.h"

#include <algorithm>

namespace game {

engine::GameObject* ObjectPool::GetInactiveObj(const engine::Template& tmpl) const {
    // Uses find, as operator[] would insert an empty list and is not available in a const method.
    auto it = pool.find(&tmpl);
    if (it == pool.end()) return nullptr;
    for (const auto& ref : it->second) {
        engine::GameObject* obj = ref.Get();
        // One already marked for destruction would be freed under the caller at the end of the frame.
        if (obj && !obj->ActiveSelf() && !obj->IsDestroyPending()) return obj;
    }
    return nullptr;
}

engine::GameObject& ObjectPool::Spawn(const engine::Template& tmpl) {
    engine::GameObject* obj = GetInactiveObj(tmpl);
    if (!obj) {
        obj = &engine().Instantiate(tmpl, &transform());
        pool[&tmpl].emplace_back(obj);
    }
    // Switching on is what claims the instance; otherwise the next Spawn could return it again.
    // Other state stays as its last user left it.
    obj->SetActive(true);
    return *obj;
}

void ObjectPool::DespawnAll() {
    for (auto& [tmpl, list] : pool) {
        for (auto& ref : list) {
            if (engine::GameObject* obj = ref.Get()) obj->SetActive(false);
        }
    }
}

std::vector<engine::GameObject*> ObjectPool::Instances(const engine::Template& tmpl) const {
    std::vector<engine::GameObject*> out;
    auto it = pool.find(&tmpl);
    if (it == pool.end()) return out;
    for (const auto& ref : it->second) {
        // Handles of destroyed instances stay in the list and are skipped.
        if (engine::GameObject* obj = ref.Get()) out.push_back(obj);
    }
    return out;
}

size_t ObjectPool::InstanceCount() const {
    size_t n = 0;
    for (const auto& [tmpl, list] : pool) {
        n += static_cast<size_t>(
            std::count_if(list.begin(), list.end(), [](const auto& ref) { return ref.Get() != nullptr; }));
    }
    return n;
}

}  // namespace game
