/*
 * Keeps a vector of component pointers sorted by hierarchy position, so adding and removing can
 * use binary search. The order is worked out from parent links and sibling numbers at each
 * comparison rather than stored. A flag on each component records membership, which lets repeated
 * calls return early. Nothing here re-sorts, so a listed component whose place in the hierarchy
 * changes has to be removed and added again.
 */
#include "engine/core/UpdateList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

int Depth(const GameObject& obj) {
    int depth = 0;
    for (const GameObject* p = obj.ParentObject(); p != nullptr; p = p->ParentObject()) ++depth;
    return depth;
}

}  // namespace

bool UpdateList::Precedes(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    const int depthA = Depth(a);
    const int depthB = Depth(b);
    const GameObject* x = &a;
    const GameObject* y = &b;
    // Lifts the deeper object to the other's depth: with depths 3 and 1, x climbs two parents and
    // y stays.
    for (int d = depthA; d > depthB; --d) x = x->parent_;
    for (int d = depthB; d > depthA; --d) y = y->parent_;
    if (x == y) return depthA < depthB;  // one is an ancestor of the other, and comes first
    // Climbs in step until both share a parent; two roots meet at null, so their own sibling
    // numbers decide.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->siblingOrder_ < y->siblingOrder_;
}

bool UpdateList::Precedes(const Component& a, const Component& b) {
    if (a.owner_ == b.owner_) return a.indexInOwner_ < b.indexInOwner_;
    return Precedes(*a.owner_, *b.owner_);
}

void UpdateList::Add(Component& component) {
    if (component.inUpdateList_) return;
    const auto at = std::lower_bound(items_.begin(), items_.end(), &component,
                                     [](const Component* x, const Component* y) { return Precedes(*x, *y); });
    items_.insert(at, &component);
    component.inUpdateList_ = true;
}

void UpdateList::Remove(Component& component) {
    if (!component.inUpdateList_) return;
    component.inUpdateList_ = false;
    auto at = std::lower_bound(items_.begin(), items_.end(), &component,
                               [](const Component* x, const Component* y) { return Precedes(*x, *y); });
    // The hierarchy of an object being torn down can no longer be ordered; look for it plainly.
    if (at == items_.end() || *at != &component) at = std::find(items_.begin(), items_.end(), &component);
    if (at != items_.end()) items_.erase(at);
}

}  // namespace engine
