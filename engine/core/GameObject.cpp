/*
 * Keeps the scene tree consistent as components are attached, objects switched on or off, and
 * subtrees moved. Activation changes go through one path, which first settles the flags of the
 * whole subtree and then tells the engine about each object that changed. Moving an object uses
 * that path too, and also takes the subtree out of the engine's update list and puts it back.
 * While a template is building, flags and listings are kept current but the hooks are held back.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it belongs to.
    children_.clear();
    components_.clear();
}

void GameObject::SetLayerRecursive(int layer) {
    SetLayer(layer);
    for (auto& child : children_) child->SetLayerRecursive(layer);
}

// Owner, class and index are set before Awake runs, so the hook can already reach its object and
// engine.
void GameObject::AttachComponent(std::unique_ptr<Component> component, ComponentClass& cls) {
    Component& c = *component;
    c.owner_ = this;
    c.class_ = &cls;
    c.indexInOwner_ = static_cast<uint32_t>(components_.size());
    components_.push_back(std::move(component));
    if (constructing_ || !activeInHierarchy_) return;  // hooks run at first activation
    c.awoken_ = true;
    c.Awake();
    // Tested again because Awake may have deactivated the object, disabled the component or asked
    // for destruction.
    if (activeInHierarchy_ && c.enabled_ && !destroyPending_) engine_->EnableComponent(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    TouchStructure();
    // Under an inactive parent only the object's own flag changes: the hierarchy flag stays false
    // and no hook runs.
    UpdateActivation(parent_ ? parent_->activeInHierarchy_ : true, constructing_);
}

void GameObject::UpdateActivation(bool parentActive, bool quiet) {
    // The list stays in use while hooks run, and a hook may call SetActive and take another, so
    // each exit must release exactly one.
    std::vector<GameObject*>& changed = engine_->ScratchList();
    RefreshActiveInHierarchy(parentActive, changed);
    if (quiet) {  // under construction: hooks wait until the template is done
        for (GameObject* obj : changed) engine_->RefreshUpdateListing(*obj);
        engine_->ReleaseScratchList();
        return;
    }
    for (GameObject* obj : changed) {
        engine_->RefreshUpdateListing(*obj);
        // Reads the flag as it is now, since an earlier hook in this loop may have switched it.
        if (obj->activeInHierarchy_) {
            engine_->OnBecameActive(*obj);
        } else {
            engine_->OnBecameInactive(*obj);
        }
    }
    engine_->ReleaseScratchList();
}

// Lists only objects whose effective state flipped, parents before children.
void GameObject::RefreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (auto& child : children_) child->RefreshActiveInHierarchy(now, changed);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::MoveToLastSibling() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& child) { return child.get() == this; });
    if (it == list.end()) return;
    // Shifts the later siblings down one place: moving A in A, B, C gives B, C, A.
    std::rotate(it, it + 1, list.end());
    if (parent_ != nullptr) parent_->TouchStructure();
}

void GameObject::Reparent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at the new parent itself, so an object can't become its own parent either.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // cannot become a child of its own descendant
    }
    // Read before the move, while these still reflect the old parent.
    const Vector3 worldPos = transform_.Position();
    const float worldRot = transform_.Rotation();
    const Vector3 worldScale = transform_.LossyScale();

    // The subtree changes its place in update order: it leaves the list and joins again below.
    engine_->UnlistTree(*this);
    std::unique_ptr<GameObject> self = engine_->DetachFromParent(*this);
    parent_ = newParent;
    siblingOrder_ = ++engine_->nextSiblingOrder_;
    (newParent ? newParent->children_ : engine_->roots_).push_back(std::move(self));
    if (newParent != nullptr) newParent->TouchStructure();
    transform_.dirty_ = false;            // force MarkDirty to walk the subtree
    transform_.worldLinearStale_ = true;  // composed with another parent's from now on
    transform_.MarkDirty();

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        if (newParent) {
            const Vector3 ps = newParent->transform_.LossyScale();
            // Divides out the new parent's scale: world scale 6 under a parent of scale 2 becomes
            // local 3. An axis where the parent's scale is 0 gets 0 instead of a division by zero.
            transform_.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                      ps.z != 0 ? worldScale.z / ps.z : 0});
        } else {
            transform_.SetLocalScale(worldScale);
        }
    }
    UpdateActivation(newParent ? newParent->activeInHierarchy_ : true,
                     constructing_ || (newParent && newParent->constructing_));
    // UpdateActivation refreshes only objects whose state flipped; the rest of the subtree was
    // unlisted above and is listed again here.
    engine_->RefreshUpdateListingTree(*this);
}

}  // namespace engine
