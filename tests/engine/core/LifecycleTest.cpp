/*
 * Exercises component hooks, object lifetime, lookup, scene changes and world placement on a real
 * engine. Recorder components append each hook to a log owned by the test, which is compared as a
 * whole, so order and repeats count as much as presence. Awake, OnEnable and OnDisable run inside
 * the call that causes them, while Start, Update, destruction and LoadScene take effect in Tick.
 * Where the Tick calls stand is therefore part of what each test checks. The Transform tests read
 * world values again after changes to the parents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

/// Writes every hook it receives into a shared log, prefixed with its label.
class Recorder : public engine::Component {
public:
    // Keeps a pointer to the caller's log and writes to it even in OnDestroy, so the log must be
    // declared before the engine and die after it.
    Recorder(std::vector<std::string>& log, std::string label) : log_(&log), label_(std::move(label)) {}

private:
    void Note(const char* what) { log_->push_back(label_ + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::vector<std::string>* log_;
    std::string label_;
};

// Not related to Component, so looking it up has to go by what the object really is and not by a
// base class they share.
struct IMarker {
    virtual ~IMarker() = default;
    virtual int Mark() const = 0;
};
class Marked : public engine::Component, public IMarker {
public:
    int Mark() const override { return 7; }
};

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject& obj = engine.CreateObject("a");
    obj.AddComponent<Recorder>(log, "a");
    // The object is already active, so both hooks have run by the time AddComponent returns.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    engine.Tick();
    engine.Tick();
    // Start runs once, in the first frame and before the first Update. The second Tick adds an
    // Update alone.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
    log.clear();
    obj.SetActive(false);
    engine.Tick();
    obj.SetActive(true);
    engine.Tick();
    // Switching back on repeats OnEnable but neither Awake nor Start, and the frame spent inactive
    // leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:Update"}));
}

TEST(Lifecycle, TemplateCreatedInactiveAwakesOnFirstActivation) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    // Instantiate runs this builder. It captures the log and the engine by reference, so both must
    // outlive the use of the template.
    engine::Template tmpl("t", [&](GameObject& root) {
        root.AddComponent<Recorder>(log, "root");
        GameObject& child = engine.CreateObject("child", &root.transform());
        child.AddComponent<Recorder>(log, "child");
        // The child is switched off after its component was added, yet the log below holds no hook
        // of it. The hooks must therefore wait until the builder has finished.
        child.SetActive(false);
    });
    GameObject& root = engine.Instantiate(tmpl);
    EXPECT_EQ(log, (std::vector<std::string>{"root:Awake", "root:OnEnable"}));
    // Uses up the root's Start, so that after the clear only the child still has one due.
    engine.Tick();
    log.clear();
    root.transform().GetChild(0).gameObject().SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    engine.Tick();
    // The child's Start comes before both updates of the frame, and the parent updates before its
    // child.
    EXPECT_EQ(
        log, (std::vector<std::string>{"child:Awake", "child:OnEnable", "child:Start", "root:Update", "child:Update"}));
}

TEST(Lifecycle, DeactivatedParentHidesChildren) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    child.AddComponent<Recorder>(log, "c");
    engine.Tick();
    parent.SetActive(false);
    // The child's own flag stays set while its parent is off. Hooks follow the state in the
    // hierarchy, which needs every ancestor active too.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Drops the hooks logged so far, so what follows shows the idle frame alone.
    log.clear();
    engine.Tick();
    EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesReadNull) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject& obj = engine.CreateObject("doomed");
    auto& rec = obj.AddComponent<Recorder>(log, "d");
    GameObject& child = engine.CreateObject("child", &obj.transform());
    // These handles can be asked after their target is gone, which the plain references above
    // cannot.
    engine::Ref<GameObject> objRef(&obj);
    engine::Ref<GameObject> childRef(&child);
    engine::Ref<Recorder> compRef(&rec);
    engine.Tick();
    engine.Destroy(obj);
    EXPECT_TRUE(objRef);  // still there until the frame ends
    // Ends the frame in which Destroy was called. The child and the component go along with the
    // object, though neither was named.
    engine.Tick();
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "d:OnDestroy");
    EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST(Lifecycle, ComponentsFoundByClassOrInterface) {
    Engine engine;
    GameObject& obj = engine.CreateObject("m");
    obj.AddComponent<Marked>();
    ASSERT_NE(obj.GetComponent<IMarker>(), nullptr);
    EXPECT_EQ(obj.GetComponent<IMarker>()->Mark(), 7);
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
    GameObject& child = engine.CreateObject("c", &obj.transform());
    child.AddComponent<Marked>();
    child.SetActive(false);
    // The search includes the object itself, so it finds one match here. Passing true adds the
    // inactive child and makes it two.
    EXPECT_EQ(obj.GetComponentsInChildren<IMarker>().size(), 1u);
    EXPECT_EQ(obj.GetComponentsInChildren<IMarker>(true).size(), 2u);
}

TEST(Lifecycle, ScenesReplaceAllButPersistentObjects) {
    Engine engine;
    engine.RegisterScene(0, [](Engine& e) { e.CreateObject("fromScene0"); });
    engine.RegisterScene(1, [](Engine& e) { e.CreateObject("fromScene1"); });
    // Loads at once, unlike LoadScene below, so scene 0's object exists before the service is
    // created.
    engine.LoadSceneNow(0);
    GameObject& service = engine.CreateObject("service");
    // Without this mark the service would go with scene 0, as it is otherwise an ordinary root
    // object.
    engine.MarkPersistent(service);
    engine.LoadScene(1);
    EXPECT_NE(engine.Find("fromScene0"), nullptr);  // the load waits for the end of the frame
    engine.Tick();
    EXPECT_EQ(engine.Find("fromScene0"), nullptr);
    EXPECT_NE(engine.Find("fromScene1"), nullptr);
    EXPECT_NE(engine.Find("service"), nullptr);
    EXPECT_EQ(engine.ActiveScene(), 1);
}

TEST(Lifecycle, FindByPathOrUniqueName) {
    Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    GameObject& popup = engine.CreateObject("Popup", &canvas.transform());
    engine.CreateObject("Button", &popup.transform());
    GameObject& other = engine.CreateObject("Other");
    engine.CreateObject("Button", &other.transform());
    EXPECT_EQ(engine.Find("Canvas/Popup"), &popup);
    EXPECT_NE(engine.Find("Canvas/Popup/Button"), nullptr);
    EXPECT_EQ(engine.Find("Popup"), &popup);
    EXPECT_EQ(engine.Find("Button"), nullptr);  // two of them: ambiguous
    EXPECT_EQ(engine.Find("Canvas/Missing"), nullptr);
    // A path need not begin at a root. "Button" alone fits two objects, but with its parent's name
    // before it one remains.
    EXPECT_EQ(engine.Find("Popup/Button"), engine.Find("Canvas/Popup/Button"));  // a unique tail of a path
    ASSERT_NE(engine.Find("Other/Button"), nullptr);
    EXPECT_EQ(engine.Find("Other/Button")->ParentObject(), &other);
}

TEST(Transform, WorldPlacementFollowsParents) {
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.transform().SetLocalRotation(90.0f);
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    const engine::Vector3 p = child.transform().Position();
    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and then moved by
    // 10, which gives (10, 2).
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().Right().y, 1.0f, 1e-5f);
    child.transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The way back: the origin lies at (-10, 0) from the parent, turning by -90 degrees gives (0,
    // 10), and dividing by the scale 2 gives (0, 5).
    EXPECT_NEAR(child.transform().LocalPosition().y, 5.0f, 1e-5f);
    // Leaving the parent keeps the world placement, so the inherited scale of 2 stays with the
    // child.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().LossyScale().x, 2.0f, 1e-5f);
}

TEST(Transform, ChangesAboveReachPlacementsAlreadyRead) {
    // Every placement is read before the change above it, so a turn or scale kept from before shows.
    Engine engine;
    GameObject& top = engine.CreateObject("top");
    GameObject& mid = engine.CreateObject("mid", &top.transform());
    GameObject& leaf = engine.CreateObject("leaf", &mid.transform());
    engine::Transform& t = leaf.transform();
    t.SetLocalPosition({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-6f);
    mid.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});  // a move alone keeps the turn
    EXPECT_NEAR(t.Position().y, 5.0f, 1e-6f);
    EXPECT_NEAR(t.Right().x, 1.0f, 1e-6f);
    top.transform().SetLocalRotation(90.0f);  // a turn two levels up
    // The leaf stood at (1, 5) in the world, and a quarter turn about top's origin takes (x, y) to
    // (-y, x), so (-5, 1).
    EXPECT_NEAR(t.Position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(t.Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.Right().y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.Rotation(), 90.0f);
    top.transform().SetLocalScale({2.0f, 2.0f, 1.0f});  // a scale two levels up
    // Scaling top doubles (-5, 1) to (-10, 2). The turn must survive this.
    EXPECT_NEAR(t.Position().x, -10.0f, 1e-5f);
    EXPECT_NEAR(t.Position().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(t.LossyScale().x, 2.0f);

    // Moved, as it stands locally, under a parent whose placement was worked out as often as the
    // old one's: the turn comes from the new parent.
    GameObject& turned = engine.CreateObject("turned");
    turned.transform().SetLocalRotation(90.0f);
    GameObject& plain = engine.CreateObject("plain");
    plain.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    GameObject& moved = engine.CreateObject("moved", &turned.transform());
    moved.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    // This read and the next work out one placement under each parent before the move. A check
    // that merely counted such updates could then take the old turn for current.
    EXPECT_NEAR(moved.transform().Right().y, 1.0f, 1e-6f);
    EXPECT_NEAR(plain.transform().Position().x, 3.0f, 1e-6f);
    // Passing false keeps the local values instead of the world placement, so x becomes 3 + 1 = 4
    // and the turn of 90 degrees is gone.
    moved.transform().SetParent(&plain.transform(), false);
    EXPECT_NEAR(moved.transform().Position().x, 4.0f, 1e-6f);
    EXPECT_NEAR(moved.transform().Right().x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(moved.transform().Rotation(), 0.0f);
}

}  // namespace
