#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tag.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Template;

/// A scene object: a name, a tag, a layer, an active flag, a transform, components it owns and
/// children it owns. Create objects through the Engine (CreateObject, Instantiate).
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string objectName);
    ~GameObject() override;

    std::string name;  ///< the object's name (paths of names find objects)
    Tag tag;           ///< what the object is, for contact rules ("bounce", "wall", ...)

    /// The object's transform.
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    /// The engine it lives in.
    [[nodiscard]] Engine& engine() const { return *engine_; }
    /// Layer 0-31, for query masks.
    [[nodiscard]] int Layer() const { return layer_; }
    /// Sets the layer (0-31).
    void SetLayer(int layer) { layer_ = layer & 31; }
    /// Sets the layer of this object and all its descendants.
    void SetLayerRecursive(int layer);
    /// The object's own active flag.
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    /// Active and every parent active.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object (runs the enable/disable hooks down the tree).
    void SetActive(bool active);
    /// Marked for destruction at the end of the frame.
    [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }
    /// The template this object was instantiated from, if it is an instance's root.
    [[nodiscard]] const Template* SourceTemplate() const { return sourceTemplate_; }
    /// The parent object, or null for a root.
    [[nodiscard]] GameObject* ParentObject() const { return parent_; }
    /// Whether the tag matches (an integer compare).
    [[nodiscard]] bool CompareTag(Tag t) const { return tag == t; }
    /// Whether the tag's text matches.
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }
    [[nodiscard]] bool CompareTag(const char* t) const { return tag == t; }

    /// Adds a component; on a live active object its Awake and OnEnable run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned), ComponentClassOf<T>());
        return ref;
    }
    /// The first component that is a T (by class or interface), or null.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) return t;
        }
        return nullptr;
    }
    /// Every component that is a T, appended to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) out.push_back(t);
        }
    }
    /// Components that are a T on this object and its descendants (depth first, in child order).
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// The first T on this object or a descendant, or null.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// All components, in the order they were added.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Direct children, in sibling order.
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    /// Changes whenever an object in this subtree (this one included) is activated or deactivated,
    /// or gains, loses or reorders a child. What a walk of the subtree found stays true while it
    /// holds, as long as this object itself is still active in the hierarchy; positions may move.
    [[nodiscard]] uint32_t StructureVersion() const { return structureVersion_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class UpdateList;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> component, ComponentClass& cls);
    void Reparent(GameObject* newParent, bool worldPositionStays);
    [[nodiscard]] int SiblingIndex() const;
    void MoveToLastSibling();
    void RefreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    void UpdateActivation(bool parentActive, bool quiet);
    /// Bumps the structure version of this object and of every ancestor.
    void TouchStructure() {
        for (GameObject* o = this; o != nullptr; o = o->parent_) ++o->structureVersion_;
    }

    Engine* engine_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    const Template* sourceTemplate_ = nullptr;
    uint64_t siblingOrder_ = 0;  // rises with every attachment, so siblings sort by it (children are only appended)
    int layer_ = 0;
    uint32_t structureVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool constructing_ = false;  // being built by a template: lifecycle hooks wait until it is done
    bool destroyPending_ = false;
    bool persistent_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

Transform& Component::transform() const {
    return owner_->transform_;
}

Engine& Component::engine() const {
    return *owner_->engine_;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy_ && !owner_->constructing_;
}

}  // namespace engine
