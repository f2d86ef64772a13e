/*
 * Checks that the engine's list of components to update matches the order of a full depth-first
 * walk of the object tree, even when the tree changes in the middle of a frame. Numbered tickers
 * log their updates, and one special ticker runs a change from inside its own update. The scene
 * helper predicts the order before a frame, runs it, then compares both the log and the list left
 * behind with fresh walks. One test applies a table of single changes, another long random
 * sequences, and the last covers components that have no update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

/// Logs its number on every Update and remembers its lifecycle, so a test can walk the tree the
/// way a frame used to (every started, enabled component of every active object, depth first).
class Ticker : public Component {
public:
    Ticker(std::vector<int>& log, int id) : log_(&log), id_(id) {}
    [[nodiscard]] int Id() const { return id_; }
    // Set by Start and not cleared again, so it stays true while the component is disabled or its
    // object inactive.
    [[nodiscard]] bool Started() const { return started_; }
    // Follows the OnEnable and OnDisable hooks, unlike Enabled(), so it also reflects whether the
    // object is active.
    [[nodiscard]] bool EnabledNow() const { return enabledNow_; }

protected:
    void Start() override { started_ = true; }
    void Update() override { log_->push_back(id_); }
    void OnEnable() override { enabledNow_ = true; }
    void OnDisable() override { enabledNow_ = false; }

private:
    std::vector<int>* log_;
    int id_;
    bool started_ = false;
    bool enabledNow_ = false;
};

/// A ticker that also changes the scene from inside the update phase.
class Mutator final : public Ticker {
public:
    using Ticker::Ticker;
    // Left empty, the component behaves as a plain ticker.
    std::function<void()> change;

private:
    void Update() override {
        // Logs first, so the component's own number is recorded even when the change disables or
        // moves its object.
        Ticker::Update();
        if (change) change();
    }
};

/// A component with no Update of its own.
class Quiet final : public Component {};

enum class Walk { Started, AboutToStart };

/// The components a full walk of the tree finds: with Started, what the frame just run leaves for
/// the next one; with AboutToStart, also those the next frame's start phase will start.
std::vector<int> FullWalk(const Engine& engine, Walk walk) {
    std::vector<int> out;
    // A std::function, so that the lambda can call itself by name through the captured reference.
    std::function<void(const GameObject&)> visit = [&](const GameObject& obj) {
        // Returning here skips the whole subtree, since nothing below an inactive object can be
        // active.
        if (!obj.ActiveInHierarchy()) return;
        for (const auto& c : obj.Components()) {
            const auto* t = dynamic_cast<const Ticker*>(c.get());
            if (t == nullptr || !t->Enabled()) continue;
            // A component added during a frame has been enabled but not started. It is left out
            // after that frame and counted when predicting the next one.
            if (t->Started() || (walk == Walk::AboutToStart && t->EnabledNow())) out.push_back(t->Id());
        }
        // An object's own components come before those of its children, which makes this a
        // depth-first walk from the top.
        for (const auto& child : obj.Children()) visit(*child);
    };
    for (const auto& root : engine.Roots()) visit(*root);
    return out;
}

std::vector<int> Listed(const Engine& engine) {
    std::vector<int> out;
    for (const Component* c : engine.UpdateOrder()) {
        const auto* t = dynamic_cast<const Ticker*>(c);
        // Ids start at 0, so -1 marks a component that is not a ticker and makes the comparison
        // fail instead of dropping it unnoticed.
        out.push_back(t != nullptr ? t->Id() : -1);
    }
    return out;
}

// True when the numbers of part occur in whole in the same order, with gaps allowed: {1, 3} fits
// {1, 2, 3}, but {3, 1} does not, because the search for 1 begins after the 3.
bool IsSubsequence(const std::vector<int>& part, const std::vector<int>& whole) {
    size_t j = 0;
    for (const int x : part) {
        while (j < whole.size() && whole[j] != x) ++j;
        if (j == whole.size()) return false;
        // Steps past the match, so a component updated twice in a frame would need two entries in
        // the prediction and fails the check.
        ++j;
    }
    return true;
}

/// A small scene: roots A, B (holding the mutator, in the middle of the order) and C, each with
/// children, every object with a ticker.
struct Scene {
    // Tickers keep a pointer to this, so it is declared ahead of the engine and destroyed after
    // it.
    std::vector<int> log;
    Engine engine;
    int nextId = 0;
    Mutator* mutator = nullptr;

    // Ids are handed out in creation order, which here is also the tree order: A has 0 and 1, A1
    // 2, A1x 3, A2 4, B 5 and 6, B1 7, C 8 and C1 9. The mutator is number 5, leaving components
    // on both sides of it. C1 is switched off before the closing tick, so it has not been started.
    Scene() {
        GameObject& a = Make("A", nullptr, 2);
        GameObject& a1 = Make("A1", &a, 1);
        Make("A1x", &a1, 1);
        Make("A2", &a, 1);
        GameObject& b = engine.CreateObject("B");
        mutator = &b.AddComponent<Mutator>(log, nextId++);
        b.AddComponent<Ticker>(log, nextId++);
        Make("B1", &b, 1);
        GameObject& c = Make("C", nullptr, 1);
        Make("C1", &c, 1).SetActive(false);
        engine.Tick();
    }

    GameObject& Make(std::string name, GameObject* parent, int tickers) {
        GameObject& obj = engine.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
        for (int i = 0; i < tickers; ++i) obj.AddComponent<Ticker>(log, nextId++);
        return obj;
    }
    // The result is dereferenced unchecked, so the name must match exactly one object.
    GameObject& Get(std::string_view name) { return *engine.Find(name); }

    /// One frame: the update calls follow the order the tree had when the phase began, and the
    /// list left behind is the one a full walk finds.
    void Tick() {
        // Taken before the frame, so it includes components about to start but none that the
        // mutator creates during it. One of those updating in the same frame would fail the check
        // below.
        const std::vector<int> before = FullWalk(engine, Walk::AboutToStart);
        log.clear();
        engine.Tick();
        // A subsequence and not an equal list, because a change in mid-frame may remove components
        // before their turn comes.
        EXPECT_TRUE(IsSubsequence(log, before)) << "updates ran out of hierarchy order";
        EXPECT_EQ(Listed(engine), FullWalk(engine, Walk::Started));
    }
};

struct MidFrameCase {
    const char* name;
    std::function<void(Scene&)> change;
};

TEST(UpdateOrder, FollowsTheTreeAfterMidFrameChanges) {
    const std::vector<MidFrameCase> cases = {
        {"deactivate an earlier subtree", [](Scene& s) { s.Get("A1").SetActive(false); }},
        {"activate a later child", [](Scene& s) { s.Get("C1").SetActive(true); }},
        {"deactivate then reactivate a root",
         [](Scene& s) {
             // The components of A have already run in this frame; after the round trip they must
             // be back at their old place, ahead of B.
             s.Get("A").SetActive(false);
             s.Get("A").SetActive(true);
         }},
        {"reparent a later root under an earlier child",
         [](Scene& s) { s.Get("C").transform().SetParent(&s.Get("A1").transform()); }},
        {"reparent an earlier grandchild to the roots", [](Scene& s) { s.Get("A1x").transform().SetParent(nullptr); }},
        {"reparent the mutator's own object under a later one",
         [](Scene& s) { s.Get("B").transform().SetParent(&s.Get("C").transform()); }},
        {"reparent into an inactive subtree",
         [](Scene& s) { s.Get("A2").transform().SetParent(&s.Get("C1").transform()); }},
        {"destroy a parent with children", [](Scene& s) { s.engine.Destroy(s.Get("A")); }},
        {"destroy a later child", [](Scene& s) { s.engine.Destroy(s.Get("B1")); }},
        {"disable and re-enable components",
         [](Scene& s) {
             // A has two tickers and one of them is switched off, so the other must stay listed. C
             // is switched off and on again before its turn and must keep its place.
             s.Get("A").GetComponent<Ticker>()->SetEnabled(false);
             s.Get("C").GetComponent<Ticker>()->SetEnabled(false);
             s.Get("C").GetComponent<Ticker>()->SetEnabled(true);
         }},
        {"create objects mid-frame",
         [](Scene& s) {
             // These tickers get ids 10 and 11 but belong under A1, ahead of the mutator's 5, so
             // appending newcomers to the end of the list would be caught.
             s.Make("New", &s.Get("A1"), 2);
             s.Make("NewRoot", nullptr, 1);
         }},
    };
    for (const MidFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        EXPECT_EQ(Listed(scene.engine), FullWalk(scene.engine, Walk::Started));
        scene.mutator->change = [&] { c.change(scene); };
        scene.Tick();
        // The change is applied in one frame only. The next frame starts whatever it created, and
        // the one after that has nothing left to settle.
        scene.mutator->change = nullptr;
        scene.Tick();
        // On a quiet frame every listed component runs, exactly in the listed order.
        const std::vector<int> listed = Listed(scene.engine);
        scene.Tick();
        EXPECT_EQ(scene.log, listed);
    }
}

TEST(UpdateOrder, StaysTheWalkOrderThroughRandomChanges) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Scene scene;
        std::mt19937 rng(seed);
        // Yields 0 to n - 1. The plain remainder keeps the sequence the same on every standard
        // library, which the standard distributions do not promise.
        const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const engine::Template nested("Nested", [&](GameObject& root) {
            root.AddComponent<Ticker>(scene.log, scene.nextId++);
            GameObject& child = scene.engine.CreateObject("NestedChild", &root.transform());
            child.AddComponent<Ticker>(scene.log, scene.nextId++);
            // Puts a component without an update among the tickers, so the list has to leave it
            // out in nested objects too.
            child.AddComponent<Quiet>();
        });
        const auto objects = [&] {
            std::vector<GameObject*> all;
            std::function<void(GameObject&)> add = [&](GameObject& o) {
                // Skips the whole subtree, as the children go with an object that is waiting to be
                // destroyed.
                if (o.IsDestroyPending()) return;
                // The mutator's object is kept out of the candidates, so it is neither moved,
                // disabled nor destroyed and goes on driving changes. Its children are still
                // visited below.
                if (&o != &scene.mutator->gameObject()) all.push_back(&o);
                for (const auto& child : o.Children()) add(*child);
            };
            for (const auto& root : scene.engine.Roots()) add(*root);
            return all;
        };
        scene.mutator->change = [&] {
            // Runs one to three operations, since pick(3) gives 0 to 2 and the loop includes 0.
            for (int op = pick(3); op >= 0; --op) {
                // Gathered anew for each operation, because the previous one may have added
                // objects or marked some for destruction.
                std::vector<GameObject*> all = objects();
                // Destruction can shrink the tree, so a fresh root is added when few candidates
                // remain; this also keeps pick from being called with 0.
                if (all.size() < 4) {
                    scene.Make("Refill", nullptr, 2);
                    continue;
                }
                GameObject& target = *all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                // May be the same object as the target, which makes attaching an object to itself
                // one of the cases tried.
                GameObject& other = *all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                switch (pick(7)) {
                    case 0:
                        target.SetActive(!target.ActiveSelf());
                        break;
                    case 1:
                        if (auto* t = target.GetComponent<Ticker>()) t->SetEnabled(!t->Enabled());
                        break;
                    case 2:
                        target.transform().SetParent(&other.transform());  // refused when it would make a loop
                        break;
                    case 3:
                        target.transform().SetParent(nullptr);
                        break;
                    case 4:
                        scene.engine.Destroy(target);
                        break;
                    case 5:
                        // Adds one or two tickers under the target, which may itself be inactive.
                        scene.Make("Made", &target, 1 + pick(2));
                        break;
                    default:
                        scene.engine.Instantiate(nested, &target.transform());
                        break;
                }
            }
        };
        // Each of the 150 frames goes through the helper's checks, so a wrong order is reported in
        // the frame where it first appears.
        for (int frame = 0; frame < 150; ++frame) scene.Tick();
    }
}

TEST(UpdateOrder, ComponentsWithoutAnUpdateLeaveTheList) {
    std::vector<int> log;
    Engine engine;
    GameObject& obj = engine.CreateObject("o");
    obj.AddComponent<Quiet>();
    obj.AddComponent<Ticker>(log, 0);
    engine.Tick();
    // Stops the test if the list is empty, so that front() below is valid. The Quiet component has
    // dropped out after its first frame.
    ASSERT_EQ(engine.UpdateOrder().size(), 1u);
    EXPECT_NE(dynamic_cast<Ticker*>(engine.UpdateOrder().front()), nullptr);
    // A second one of the same kind never joins.
    GameObject& later = engine.CreateObject("later");
    later.AddComponent<Quiet>();
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(engine.UpdateOrder().size(), 1u);
    // One entry for each of the three ticks shows that the remaining component was not skipped or
    // run twice.
    EXPECT_EQ(log, (std::vector<int>{0, 0, 0}));
}

}  // namespace
