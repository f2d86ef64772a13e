/*
 * Checks the version number that each game object keeps for the structure of its subtree. A change
 * below an object must give it and its ancestors a new version, while siblings, moves and idle
 * frames leave versions alone. Each test reads the versions first, makes a change and compares, so
 * the numbers themselves do not matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

/// root > mid > (leaf, other); a second root `away` to move things to.
struct Tree {
    // Members are initialised in the order declared, so the engine must come first and each parent
    // before its children.
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& mid = engine.CreateObject("mid", &root.transform());
    GameObject& leaf = engine.CreateObject("leaf", &mid.transform());
    GameObject& other = engine.CreateObject("other", &mid.transform());
    GameObject& away = engine.CreateObject("away");
};

TEST(GameObjectStructure, ChangesInASubtreeReachEveryAncestorOnly) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    };
    // The leaf is the first of mid's two children, so making it the last is a real reorder.
    const Case cases[] = {
        {"deactivate a leaf", [](Tree& t) { t.leaf.SetActive(false); }},
        {"add a child", [](Tree& t) { t.engine.CreateObject("new", &t.leaf.transform()); }},
        {"destroy a leaf",
         [](Tree& t) {
             // Destruction waits for the end of the frame, so the version is read after a Tick.
             t.engine.Destroy(t.leaf);
             t.engine.Tick();
         }},
        {"move a leaf away", [](Tree& t) { t.leaf.transform().SetParent(&t.away.transform()); }},
        {"reorder siblings", [](Tree& t) { t.leaf.transform().SetAsLastSibling(); }},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case keeps one change from hiding the lack of another.
        Tree t;
        const uint32_t root = t.root.StructureVersion();
        const uint32_t mid = t.mid.StructureVersion();
        const uint32_t other = t.other.StructureVersion();
        c.change(t);
        EXPECT_NE(t.root.StructureVersion(), root) << c.what;
        EXPECT_NE(t.mid.StructureVersion(), mid) << c.what;
        EXPECT_EQ(t.other.StructureVersion(), other) << c.what;  // a sibling's subtree is untouched
    }
}

TEST(GameObjectStructure, MovesAndIdleFramesKeepTheVersion) {
    Tree t;
    const uint32_t root = t.root.StructureVersion();
    // A new position alters where the leaf is, not what the tree holds.
    t.leaf.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    t.leaf.SetActive(true);  // already active: nothing changes
    t.engine.Tick();
    EXPECT_EQ(t.root.StructureVersion(), root);

    // Joining a new parent counts there as well as where it left.
    const uint32_t away = t.away.StructureVersion();
    // This moves mid with both its children, so root loses a subtree and away gains one.
    t.mid.transform().SetParent(&t.away.transform());
    EXPECT_NE(t.away.StructureVersion(), away);
    EXPECT_NE(t.root.StructureVersion(), root);
}

}  // namespace
