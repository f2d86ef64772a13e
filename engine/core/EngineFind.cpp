// Finding objects in the scene by path, name or tag: walks of the whole scene, for set-up, tests and automation.

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// Tries the path from each root first, moving on to the next root of the same name if the rest of
// the path fails there. Only then does it search the whole scene for a unique object whose path
// ends this way; that second walk tests no active flag.
GameObject* Engine::Find(std::string_view pathOrName) const {
    const size_t slash = pathOrName.find('/');
    const std::string_view first = pathOrName.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Transform* t = root->transform().Find(pathOrName.substr(slash + 1))) return &t->gameObject();
    }
    // Otherwise the path may start anywhere: the object whose last names match it, if unique.
    const size_t lastSlash = pathOrName.rfind('/');
    const std::string_view last = lastSlash == std::string_view::npos ? pathOrName : pathOrName.substr(lastSlash + 1);
    GameObject* found = nullptr;
    int matches = 0;
    std::vector<GameObject*> stack;
    for (const auto& root : roots_) stack.push_back(root.get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->name == last && EndsWithPath(*o, pathOrName)) {
            found = o;
            ++matches;
        }
        for (const auto& child : o->children_) stack.push_back(child.get());
    }
    // Two or more matches give null, just like none, so a bare name shared by two objects finds
    // neither.
    return matches == 1 ? found : nullptr;
}

// Peels names off the end of the path while climbing parents: for "Menu/Play" the object must be
// named "Play" and its parent "Menu". Running out of parents first is a mismatch.
bool Engine::EndsWithPath(const GameObject& obj, std::string_view path) {
    const GameObject* node = &obj;
    while (!path.empty()) {
        if (!node) return false;
        const size_t slash = path.rfind('/');
        const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (node->name != part) return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        node = node->parent_;
    }
    return true;
}

std::vector<GameObject*> Engine::FindWithTag(std::string_view text, bool includeInactive) const {
    std::vector<GameObject*> out;
    const Tag tag = Tag::Lookup(text);
    // Without this exit an unknown tag would match every untagged object; empty text goes on and
    // finds exactly those.
    if (tag.empty() && !text.empty()) return out;  // no object was ever given this tag
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the stack pops them in scene order.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, since nothing below an inactive object is active.
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (o->tag == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

}  // namespace engine
