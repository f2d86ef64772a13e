/*
 * Checks when a reporting collider's object is told that it has begun to touch another collider.
 * The tests arrange overlaps, run frames with Tick or Step, and compare the names gathered by
 * ContactLog, in order, with the expected list. A change made between frames shows up in the log
 * only after the next frame, so the ticks between changes are part of what is tested. Several
 * tests also change the scene from inside a handler, while contacts are still being delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Vector2;
using physics_test::ContactLog;
using physics_test::PhysicsScene;
using Names = std::vector<std::string>;

// Inheriting PhysicsScene makes Box, Circle, Report and engine plain members, and the framework
// builds a new fixture for each test, so each starts with an empty scene. Tests that loop over
// cases build a local scene per case instead, and must go through scene.engine there.
class TriggerContacts : public ::testing::Test, public PhysicsScene {};

TEST_F(TriggerContacts, EnterOncePerOverlapAndAgainAfterLeaving) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& log = Report(player);
    player.AddComponent<engine::CircleCollider2D>(0.8f);  // its own second collider never counts
    Circle("star", {5, 0}, 0.5f);
    engine.Tick();
    EXPECT_TRUE(log.entered.empty());

    MoveTo(player, {5, 0.2f});
    // Three frames of lasting overlap must still give a single entry.
    engine.Step(3);
    MoveTo(player, {5, -0.2f});  // still inside: no new event
    engine.Tick();
    EXPECT_EQ(log.entered, Names{"star"});

    MoveTo(player, {10, 0});
    // This frame lets a pass see the two apart; the return is then a new contact.
    engine.Tick();
    MoveTo(player, {5, 0});
    engine.Tick();
    EXPECT_EQ(log.entered, (Names{"star", "star"}));
}

TEST_F(TriggerContacts, ReactivatedWhileOverlappingEntersAgain) {
    struct Case {
        const char* label;
        std::function<void(GameObject&, bool)> setOn;
        bool tickBetween;
    };
    const std::vector<Case> cases = {
        {"object across frames", [](GameObject& o, bool on) { o.SetActive(on); }, true},
        {"object within one frame", [](GameObject& o, bool on) { o.SetActive(on); }, false},
        {"collider enabled flag",
         [](GameObject& o, bool on) {
             // A failed ASSERT returns from the enclosing function, so it needs a lambda returning
             // void and ends only that lambda, not the test.
             ASSERT_NE(o.GetComponent<Collider2D>(), nullptr);
             o.GetComponent<Collider2D>()->SetEnabled(on);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene scene;
        GameObject& player = scene.Box("player", {0, 0});
        ContactLog& log = scene.Report(player);
        GameObject& gem = scene.Box("gem", {0.5f, 0});
        scene.engine.Tick();
        c.setOn(gem, false);
        // Without this tick the gem goes off and on between two passes, and the overlap must count
        // as new all the same.
        if (c.tickBetween) scene.engine.Tick();
        EXPECT_EQ(log.entered, Names{"gem"});
        c.setOn(gem, true);
        // The second frame would expose an entry repeated while the overlap simply goes on.
        scene.engine.Step(2);
        EXPECT_EQ(log.entered, (Names{"gem", "gem"}));
    }
}

// The counterpart of the test above: here the listening side goes away and comes back, while the
// wall stays put.
TEST_F(TriggerContacts, ReporterReactivatedWhileOverlappingEntersAgain) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& log = Report(player);
    Box("wall", {0, 0.5f});
    engine.Tick();
    player.SetActive(false);
    engine.Tick();
    player.SetActive(true);
    engine.Tick();
    EXPECT_EQ(log.entered, (Names{"wall", "wall"}));
}

// Both circles overlap the player in the same frame, and the handler for the first removes the
// second before its turn. Its pending contact must then be dropped, whichever way it was removed.
TEST_F(TriggerContacts, DeliverySkipsWhatAnEarlierDeliveryRemoved) {
    struct Case {
        const char* label;
        std::function<void(PhysicsScene&, GameObject&)> remove;
    };
    const std::vector<Case> cases = {
        {"destroyed", [](PhysicsScene& s, GameObject& o) { s.engine.Destroy(o); }},
        {"deactivated", [](PhysicsScene&, GameObject& o) { o.SetActive(false); }},
        {"collider disabled",
         [](PhysicsScene&, GameObject& o) {
             ASSERT_NE(o.GetComponent<Collider2D>(), nullptr);
             o.GetComponent<Collider2D>()->SetEnabled(false);
         }},
        {"parent destroyed",
         [](PhysicsScene& s, GameObject& o) {
             ASSERT_NE(o.ParentObject(), nullptr);
             s.engine.Destroy(*o.ParentObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene scene;
        GameObject& player = scene.Box("player", {0, 0});
        ContactLog& log = scene.Report(player);
        scene.Circle("first", {0.3f, 0}, 0.5f);
        GameObject& holder = scene.engine.CreateObject("holder");
        GameObject& second = scene.Circle("second", {-0.3f, 0}, 0.5f);
        // The holder stands at the origin, so the circle stays where it was; the parent is there
        // for the case that destroys it.
        second.transform().SetParent(&holder.transform());
        // Captures the loop's locals by reference, which holds because the handler runs inside the
        // Tick below, while they are still alive.
        log.onEnter = [&](Collider2D& other) {
            if (other.gameObject().name == "first") c.remove(scene, second);
        };
        scene.engine.Tick();
        EXPECT_EQ(log.entered, Names{"first"});
    }
}

TEST_F(TriggerContacts, ReporterDeactivatedMidDeliveryStopsAtOnce) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& first = Report(player);
    // Added directly, as Report has already switched reporting on for the player's collider.
    ContactLog& second = player.AddComponent<ContactLog>();
    // Switching the player off in the first log's handler must cut off two things: the second log
    // hearing of the spike, and the coin's contact with either log.
    first.onEnter = [&](Collider2D&) { player.SetActive(false); };
    Box("spike", {0.4f, 0});
    Box("coin", {-0.4f, 0});
    engine.Tick();
    EXPECT_EQ(first.entered, Names{"spike"});
    EXPECT_TRUE(second.entered.empty());
}

TEST_F(TriggerContacts, EveryComponentOfTheReporterHearsInOrder) {
    GameObject& player = Box("player", {0, 0});
    Names order;
    ContactLog& a = Report(player);
    ContactLog& b = player.AddComponent<ContactLog>();
    a.onEnter = [&](Collider2D&) { order.push_back("a"); };
    b.onEnter = [&](Collider2D&) { order.push_back("b"); };
    Box("coin", {0.4f, 0});
    engine.Tick();
    EXPECT_EQ(order, (Names{"a", "b"}));
}

// The circle spans x 0.3 to 1.3 and box c spans -1.3 to -0.3, so both touch a but not each other.
// That is why b hears of a alone.
TEST_F(TriggerContacts, TwoReportersBothHearAndNonReportersStayQuiet) {
    GameObject& a = Box("a", {0, 0});
    GameObject& b = Circle("b", {0.8f, 0}, 0.5f);
    ContactLog& logA = Report(a);
    ContactLog& logB = Report(b);
    GameObject& c = Box("c", {-0.8f, 0});
    ContactLog& logC = c.AddComponent<ContactLog>();  // listens but its collider does not report
    engine.Tick();
    EXPECT_EQ(logA.entered, (Names{"b", "c"}));
    EXPECT_EQ(logB.entered, Names{"a"});
    EXPECT_TRUE(logC.entered.empty());
}

// A contact needs the consent of both masks. The ghost is refused by the player's mask, and shy by
// its own; the coin shares shy's layer and gets through, so layer 2 itself is not what blocks.
TEST_F(TriggerContacts, ContactMasksFilterByLayer) {
    GameObject& player = Box("player", {0, 0}, {1, 1}, 1);
    ContactLog& log = Report(player);
    ASSERT_NE(player.GetComponent<Collider2D>(), nullptr);
    player.GetComponent<Collider2D>()->contactMask = ~engine::LayerBit(4);
    Box("ghost", {0.3f, 0}, {1, 1}, 4);
    GameObject& shy = Box("shy", {-0.3f, 0}, {1, 1}, 2);
    ASSERT_NE(shy.GetComponent<Collider2D>(), nullptr);
    shy.GetComponent<Collider2D>()->contactMask = ~engine::LayerBit(1);  // refuses the player's layer
    Box("coin", {0, 0.3f}, {1, 1}, 2);
    engine.Tick();
    EXPECT_EQ(log.entered, Names{"coin"});
}

TEST_F(TriggerContacts, ColliderAddedOrResizedWithoutMovingIsSeen) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& log = Report(player);
    GameObject& ring = Circle("ring", {2, 0}, 0.5f);
    engine.Tick();
    EXPECT_TRUE(log.entered.empty());
    ASSERT_NE(ring.GetComponent<engine::CircleCollider2D>(), nullptr);
    // The ring's near edge goes from 1.5 to 0.4, inside the player's edge at 0.5, with no
    // transform touched.
    ring.GetComponent<engine::CircleCollider2D>()->SetRadius(1.6f);
    engine.Tick();
    EXPECT_EQ(log.entered, Names{"ring"});
}

TEST_F(TriggerContacts, OnlyWhatMovedSinceThePassIsRefreshedAndNothingElseIsMissed) {
    // Each case moves a gem onto the player at the origin in some way, after a first pass saw it far off.
    struct Case {
        const char* label;
        std::function<void(PhysicsScene&, GameObject& gem, GameObject& holder)> act;
        Names entered;
    };
    const std::vector<Case> cases = {
        {"the object itself moves",
         [](PhysicsScene&, GameObject& gem, GameObject&) {
             PhysicsScene::MoveTo(gem, {0, 0});
         },
         {"gem"}},
        {"only its parent moves",
         [](PhysicsScene&, GameObject&, GameObject& holder) {
             // The gem's own local position stays at 5; the holder's -5 brings it to 0 in the
             // world.
             PhysicsScene::MoveTo(holder, {-5, 0});
         },
         {"gem"}},
        {"it stands still while its offset brings it over",
         [](PhysicsScene&, GameObject& gem, GameObject&) {
             gem.GetComponent<engine::BoxCollider2D>()->SetOffset({-5, 0});
         },
         {"gem"}},
        {"it stands still while its box grows over",
         [](PhysicsScene&, GameObject& gem, GameObject&) {
             // Centred on 5 with a half width of 5.5, the box now starts at -0.5 and covers the
             // player.
             gem.GetComponent<engine::BoxCollider2D>()->SetSize({11, 1});
         },
         {"gem"}},
        {"it moves while switched off, then comes back",
         [](PhysicsScene&, GameObject& gem, GameObject&) {
             gem.SetActive(false);
             PhysicsScene::MoveTo(gem, {0, 0});
             gem.SetActive(true);
         },
         {"gem"}},
        {"its far collider goes off after the move, its near one stays",
         [](PhysicsScene&, GameObject& gem, GameObject&) {
             auto& far = gem.AddComponent<engine::CircleCollider2D>(0.2f);
             far.SetOffset({40, 0});
             PhysicsScene::MoveTo(gem, {0, 0});
             // Switching off one collider must not drop the pending refresh of the other one on
             // the same moved object.
             far.SetEnabled(false);
         },
         {"gem"}},
        {"it moves, goes off and is destroyed before the pass",
         [](PhysicsScene& scene, GameObject& gem, GameObject&) {
             PhysicsScene::MoveTo(gem, {0, 0});
             gem.SetActive(false);  // its transform leaves the moved list with its last collider
             scene.engine.Destroy(gem);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene scene;
        GameObject& player = scene.Box("player", {0, 0});
        ContactLog& log = scene.Report(player);
        GameObject& holder = scene.engine.CreateObject("holder");
        GameObject& gem = scene.Box("gem", {5, 0});
        gem.transform().SetParent(&holder.transform());
        // This first pass has to see the gem at 5, or the change would be tested as a first
        // sighting rather than as an update.
        scene.engine.Tick();
        ASSERT_TRUE(log.entered.empty());
        c.act(scene, gem, holder);
        // A second frame shows both a repeated entry and a pass that still reaches for the
        // destroyed gem.
        scene.engine.Step(2);
        EXPECT_EQ(log.entered, c.entered);
    }
}

TEST_F(TriggerContacts, AColliderAHandlerMovesSwitchesOffAndDestroysIsNotLookedAtAgain) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& log = Report(player);
    Box("star", {0.5f, 0});
    GameObject& gem = Box("gem", {5, 0});
    log.onEnter = [&](Collider2D& other) {
        if (other.gameObject().name != "star") return;
        // The order matters: the gem is first marked as moved, then loses its active collider,
        // then is destroyed, all while contacts are being delivered.
        MoveTo(gem, {9, 0});
        gem.SetActive(false);
        engine.Destroy(gem);
    };
    engine.Step(3);  // freed at the end of the first frame: the passes after it must not reach it
    EXPECT_EQ(log.entered, Names{"star"});
}

TEST_F(TriggerContacts, ReportingSwitchedOffAndOnStartsFromACleanSlate) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& log = Report(player);
    Box("star", {0.5f, 0});
    Box("gem", {-0.5f, 0});
    engine.Tick();
    ASSERT_EQ(log.entered, (Names{"star", "gem"}));
    auto* collider = player.GetComponent<engine::BoxCollider2D>();
    // Switching off also forgets the overlaps known so far, which is why both names come again, in
    // the same order, once reporting is back on.
    collider->SetReportsContacts(false);
    engine.Tick();
    EXPECT_EQ(log.entered.size(), 2u) << "a collider that does not report gets no contacts";
    collider->SetReportsContacts(true);
    engine.Tick();
    EXPECT_EQ(log.entered, (Names{"star", "gem", "star", "gem"})) << "the overlaps it had are new again";
}

TEST_F(TriggerContacts, NonFinitePlacementTouchesNothing) {
    GameObject& player = Box("player", {0, 0});
    ContactLog& log = Report(player);
    // Starts on top of the player, so only the NaN position given next can keep the two from
    // touching.
    GameObject& lost = Box("lost", {0, 0});
    MoveTo(lost, {std::nanf(""), 0});
    engine.Tick();
    EXPECT_TRUE(log.entered.empty());
    EXPECT_EQ(engine.physics().OverlapPoint({0, 0}), player.GetComponent<Collider2D>());
    // A finite position brings the collider back into play; having been at NaN leaves no lasting
    // mark.
    MoveTo(lost, {0.2f, 0});
    engine.Tick();
    EXPECT_EQ(log.entered, Names{"lost"});
}

}  // namespace
