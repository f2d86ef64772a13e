/*
 * Tests a pool that lends out instances of templates, and the manager that reaches a pool through
 * a shared static instance. Spawning hands out the oldest inactive instance of the template or
 * creates one when none is free; despawning just deactivates. The active flag is thus the whole
 * record of what is free, which is why several tests change or destroy objects behind the pool's
 * back. Destroyed objects leave the scene only when a frame ends, so those tests tick the engine
 * before counting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Template;
using game::ObjectPool;
using game::PoolsManager;

/// Inner state a pooled object carries between uses.
class Counter : public engine::Component {
public:
    // The pool does not reset this, so a test can tell a reused instance from a fresh one.
    int hits = 0;
};

struct ObjectPoolTest : ::testing::Test {
    Template bullet{"Bullet", [](GameObject& root) { root.AddComponent<Counter>(); }};
    // Builds an object without a Counter, for the lookup that has to come back null.
    Template spark{"Spark", [](GameObject&) {}};
    Engine engine;  // after the templates, so its instances never outlive them
    ObjectPool& pool = MakePool();

    // Runs as the initializer of pool, after the templates and the engine. The prefab set here is
    // what Spawn uses when it is given no template.
    ObjectPool& MakePool() {
        ObjectPool& p = engine.CreateObject("Pool").AddComponent<ObjectPool>();
        p.prefab = &bullet;
        return p;
    }
};

TEST_F(ObjectPoolTest, FirstSpawnCreatesOneActiveChildOfThePool) {
    // Asking about a template that has not been spawned yet gives an empty list.
    EXPECT_TRUE(pool.Instances(bullet).empty());
    GameObject& obj = pool.Spawn();
    EXPECT_EQ(pool.Instances(bullet), std::vector<GameObject*>{&obj});
    EXPECT_EQ(obj.ParentObject(), &pool.gameObject());
    EXPECT_EQ(obj.SourceTemplate(), &bullet);
    EXPECT_EQ(obj.name, "Bullet");
    EXPECT_TRUE(obj.ActiveInHierarchy());
    EXPECT_EQ(pool.InstanceCount(), 1u);
}

TEST_F(ObjectPoolTest, DespawnedInstanceIsHandedOutAgain) {
    GameObject& first = pool.Spawn();
    pool.Despawn(first);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(&pool.Spawn(), &first);
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_EQ(pool.InstanceCount(), 1u);
    EXPECT_NE(&pool.Spawn(), &first);  // the only one is busy now
    EXPECT_EQ(pool.InstanceCount(), 2u);
}

// The instances are given back in reverse order, yet the first one made comes out first: creation
// order decides, not the order of return.
TEST_F(ObjectPoolTest, OldestFreeInstanceComesFirst) {
    GameObject& a = pool.Spawn();
    GameObject& b = pool.Spawn();
    pool.Despawn(b);
    pool.Despawn(a);
    // This only looks: the instance stays inactive, so the Spawn after it still gets the same one.
    EXPECT_EQ(pool.GetInactiveObj(bullet), &a);
    EXPECT_EQ(&pool.Spawn(), &a);
    EXPECT_EQ(&pool.Spawn(), &b);
}

TEST_F(ObjectPoolTest, TemplatesKeepSeparateLists) {
    GameObject& b = pool.Spawn();
    pool.Despawn(b);
    GameObject& s = pool.Spawn(spark);
    EXPECT_NE(&s, &b);  // a free bullet is not a spark
    EXPECT_EQ(pool.Instances(spark), std::vector<GameObject*>{&s});
    EXPECT_EQ(pool.Instances(bullet), std::vector<GameObject*>{&b});
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_EQ(&pool.Spawn(), &b);
}

TEST_F(ObjectPoolTest, DespawnAllDeactivatesEveryInstanceOfEveryTemplate) {
    pool.DespawnAll();  // nothing yet: no effect, no crash
    EXPECT_EQ(pool.InstanceCount(), 0u);
    // None is given back in between, so these are three separate objects: two bullets and a spark.
    std::vector<GameObject*> all{&pool.Spawn(), &pool.Spawn(), &pool.Spawn(spark)};
    // One instance is free already, so DespawnAll meets both states.
    pool.Despawn(*all[1]);
    pool.DespawnAll();
    for (GameObject* o : all) EXPECT_FALSE(o->ActiveSelf());
    // The pool's own object must stay active, or its children would be inactive in the hierarchy
    // even after a spawn.
    EXPECT_TRUE(pool.gameObject().ActiveSelf());
    EXPECT_EQ(pool.InstanceCount(), 3u);
}

// Despawning does not adopt an object: the stranger gets no parent and does not enter the bullet
// list.
TEST_F(ObjectPoolTest, ForeignObjectIsOnlyDeactivatedAndNeverHandedOut) {
    GameObject& stranger = engine.CreateObject("Stranger");
    pool.Despawn(stranger);
    EXPECT_FALSE(stranger.ActiveSelf());
    EXPECT_EQ(pool.GetInactiveObj(bullet), nullptr);
    EXPECT_NE(&pool.Spawn(), &stranger);
    EXPECT_EQ(stranger.ParentObject(), nullptr);
}

// Nobody told the pool about this one; it goes by the object's own flag.
TEST_F(ObjectPoolTest, InstanceDeactivatedElsewhereCountsAsFree) {
    GameObject& obj = pool.Spawn();
    obj.SetActive(false);
    EXPECT_EQ(&pool.Spawn(), &obj);
}

TEST_F(ObjectPoolTest, InstanceDestroyedElsewhereIsSkipped) {
    GameObject& doomed = pool.Spawn();
    GameObject& kept = pool.Spawn();
    pool.Despawn(doomed);
    pool.Despawn(kept);
    engine.Destroy(doomed);
    // Still in the scene until the frame ends, but it must not be handed out meanwhile.
    EXPECT_EQ(&pool.Spawn(), &kept);
    // The end of the frame removes the destroyed instance, and the count drops from 2 to 1.
    engine.Tick();
    EXPECT_EQ(pool.Instances(bullet), std::vector<GameObject*>{&kept});
    EXPECT_EQ(pool.InstanceCount(), 1u);
    pool.DespawnAll();
    EXPECT_FALSE(kept.ActiveSelf());
    GameObject& fresh = pool.Spawn();
    EXPECT_EQ(&fresh, &kept);
    // The surviving instance is busy again, so the pool has to create another.
    EXPECT_NE(&pool.Spawn(), &kept);
}

TEST_F(ObjectPoolTest, SpawnOfAComponentTypeReturnsIt) {
    Counter* c = pool.Spawn<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().SourceTemplate(), &bullet);
    EXPECT_EQ(pool.Spawn<Counter>(spark), nullptr);  // sparks have none
}

// Position, rotation and component fields come back as they were left, so whoever spawns an object
// must set what it depends on.
TEST_F(ObjectPoolTest, ReusedInstanceKeepsItsPlacementAndState) {
    Counter* c = pool.Spawn<Counter>();
    ASSERT_NE(c, nullptr);
    c->hits = 4;
    c->transform().SetPosition({3.0f, -2.0f, 0.0f});
    c->transform().SetLocalRotation(30.0f);
    pool.Despawn(c->gameObject());
    engine.Tick();
    Counter* again = pool.Spawn<Counter>();
    ASSERT_EQ(again, c);
    EXPECT_EQ(again->hits, 4);
    EXPECT_FLOAT_EQ(again->transform().Position().x, 3.0f);
    EXPECT_FLOAT_EQ(again->transform().Position().y, -2.0f);
    EXPECT_FLOAT_EQ(again->transform().LocalRotation(), 30.0f);
}

TEST_F(ObjectPoolTest, ManagerInstanceIsTheLastCreatedAndReadsNullAfterDestroy) {
    PoolsManager& first = engine.CreateObject("M1").AddComponent<PoolsManager>();
    EXPECT_EQ(PoolsManager::Instance.Get(), &first);
    PoolsManager& second = engine.CreateObject("M2").AddComponent<PoolsManager>();
    EXPECT_EQ(PoolsManager::Instance.Get(), &second);
    // The first manager is still alive, but the shared instance does not fall back to it and reads
    // null.
    engine.Destroy(second.gameObject());
    engine.Tick();
    EXPECT_FALSE(PoolsManager::Instance);
}

TEST_F(ObjectPoolTest, ManagerDespawnsTheTurretBullets) {
    PoolsManager& manager = engine.CreateObject("Pools").AddComponent<PoolsManager>();
    manager.turretBulletPool = &pool;
    std::vector<GameObject*> bullets{&pool.Spawn(), &pool.Spawn(), &pool.Spawn()};
    ASSERT_NE(PoolsManager::Instance.Get(), nullptr);
    PoolsManager::Instance->DespawnAll();
    for (GameObject* b : bullets) EXPECT_FALSE(b->ActiveSelf());

    // From the next tick on the fixture's pool reference is dead. The manager's own reference
    // reads null instead, which lets DespawnAll skip it.
    engine.Destroy(pool.gameObject());
    engine.Tick();
    manager.DespawnAll();  // the pool is gone: nothing to do, no crash
    EXPECT_FALSE(manager.turretBulletPool);
}

}  // namespace
