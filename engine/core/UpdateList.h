#pragma once

#include <vector>

namespace engine {

class Component;
class GameObject;

/// The components whose Update runs each frame, kept in the order the frame calls them: depth
/// first through the hierarchy (roots in scene order, children in sibling order), an object's
/// components in the order they were added. Entries join and leave as components change, so a
/// frame never walks the tree to find them.
class UpdateList {
public:
    /// Lists a component at its place; nothing happens when it is listed already.
    void Add(Component& component);
    /// Takes a component off the list; nothing happens when it is not listed.
    void Remove(Component& component);
    /// The listed components, in update order.
    [[nodiscard]] const std::vector<Component*>& Items() const { return items_; }

    /// Whether `a` comes before `b` in update order.
    [[nodiscard]] static bool Precedes(const Component& a, const Component& b);
    /// Whether object `a` comes before object `b` in a depth-first walk of the hierarchy.
    [[nodiscard]] static bool Precedes(const GameObject& a, const GameObject& b);

private:
    std::vector<Component*> items_;
};

}  // namespace engine
