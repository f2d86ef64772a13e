#pragma once

#include <map>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

/// Keeps every instance it ever made from each template, as its children, and hands out the
/// inactive ones again instead of creating new objects. Instances are never destroyed by users.
class ObjectPool : public engine::Component {
public:
    const engine::Template* prefab = nullptr;  ///< the template used when none is given

    /// An active instance of the default template.
    engine::GameObject& Spawn() { return Spawn(*prefab); }
    /// An active instance of `tmpl`: the first free one in creation order, or a new one.
    engine::GameObject& Spawn(const engine::Template& tmpl);
    /// The component T of a spawned instance of the default template.
    template <class T>
    T* Spawn() {
        return Spawn().GetComponent<T>();
    }
    /// The component T of a spawned instance of `tmpl`.
    template <class T>
    T* Spawn(const engine::Template& tmpl) {
        return Spawn(tmpl).GetComponent<T>();
    }
    /// Deactivates an object (it is not tested for membership).
    void Despawn(engine::GameObject& obj) { obj.SetActive(false); }
    /// Deactivates every instance of every template of this pool.
    void DespawnAll();
    /// The first free instance of `tmpl` in creation order, or null.
    [[nodiscard]] engine::GameObject* GetInactiveObj(const engine::Template& tmpl) const;
    /// Every instance made from `tmpl`, in creation order (empty when never asked for).
    [[nodiscard]] std::vector<engine::GameObject*> Instances(const engine::Template& tmpl) const;
    /// Number of live instances of all templates.
    [[nodiscard]] size_t InstanceCount() const;

private:
    // Keyed by template identity; the lists only grow. Handles guard against an instance that
    // something else destroyed (owners must not, but a dangling pointer would be worse).
    std::map<const engine::Template*, std::vector<engine::Ref<engine::GameObject>>> pool;
};

}  // namespace game
