/*
 * Checks the block catalogue against the real gameplay scene, in which each kind is placed and
 * then examined by its look, its behaviour and what it does to a falling body. A table pairs a
 * kind's id with the tag expected on its root and an optional check, and one test walks that
 * table: place, measure the picture, tick once, compare colliders, then run the check. Two further
 * tests drop a player body onto blocks and watch its vertical speed, its active state and the
 * mode's counters. The scene, its camera and those counters live on from one kind to the next
 * within a test, so each round removes what it placed and lets frames pass before the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/BlockRound.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/RotateObject.h"
#include "game/gameplay/Star.h"
#include "game/gameplay/Turret.h"
#include "game/gameplay/TurretBullet.h"
#include "game/util/MyUtils.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"
#include "tests/game/content/GameplaySceneFixture.h"

namespace {

using namespace gameplay_scene_test;

/// The playable catalogue, every kind placed in the real gameplay scene.
class PlayableBlocksTest : public GameplaySceneFixture {};

// Used where the component may sit below the root, as with the vertical rope, whose BlockRope
// carries a 90 degree turn of its own. The other kinds read their component straight off the root,
// which also proves where it is.
template <class T>
T* FindInTree(const GameObject& root) {
    return root.GetComponentInChildren<T>(true);
}

using KindCheck = std::function<void(GameObject& root, engine::Engine& engine)>;

// One row of the table. The tag is compared exactly, so an empty one demands an untagged root
// rather than skipping the comparison. A null check means that the tag and collider rules shared
// by every kind are enough.
struct KindCase {
    Id id;
    const char* rootTag;  // "" for a holder whose carried blocks carry the tags
    KindCheck check;
};

// The count is asserted before the loop so that a wrong number is reported once. A failed ASSERT
// leaves only this helper: the calling check goes on, so callers must not rely on the carried
// blocks being there afterwards. The centre object is not part of this list and is checked apart.
void ExpectCarried(const game::BlockRopeCircle& circle, int count, const char* tag) {
    ASSERT_EQ(static_cast<int>(circle.MovingObjects().size()), count);
    for (const auto& block : circle.MovingObjects()) {
        ASSERT_TRUE(block);
        EXPECT_EQ(block->tag, tag);
    }
}

// The table is built on the first call and shared afterwards. Its checks capture nothing and work
// only on the block and engine handed to them. They run after one tick, which the rope and circle
// kinds need because their carried blocks do not exist before it.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases{
        {Id::BounceBlockAzure, "bounce",
         [](GameObject& b, engine::Engine&) {
             // The plain platform is defined by what it lacks: neither the shaking nor the falling
             // behaviour may be attached.
             EXPECT_EQ(b.GetComponent<game::BlockRound>(), nullptr);
             EXPECT_EQ(b.GetComponent<game::BlockFall>(), nullptr);
         }},
        {Id::BounceBlockGreen, "bounce",
         [](GameObject& b, engine::Engine&) {
             auto* round = b.GetComponent<game::BlockRound>();
             ASSERT_NE(round, nullptr);
             EXPECT_GE(round->shakeCfg.listEase.size(), 3u);
             EXPECT_GT(round->shakeCfg.amount, 0.0f);
         }},
        {Id::DestroyBlockRect, "destroy_block", nullptr},
        {Id::DestroyBlockCircle, "destroy_block",
         [](GameObject& b, engine::Engine& e) {
             auto* spin = b.GetComponent<game::RotateObject>();
             ASSERT_NE(spin, nullptr);
             EXPECT_EQ(spin->obj.Get(), &b);
             // The angle is compared with its own earlier value, so neither the direction nor the
             // speed of the spin is fixed here.
             const float before = b.transform().Rotation();
             e.Step(10);
             EXPECT_NE(b.transform().Rotation(), before) << "the mine spins";
         }},
        {Id::FallBlock, "bounce",
         [](GameObject& b, engine::Engine&) {
             auto* fall = b.GetComponent<game::BlockFall>();
             ASSERT_NE(fall, nullptr);
             // Only the sum has to be positive, so a block may start at rest if it accelerates: 0
             // and 5 pass, 0 and 0 do not.
             EXPECT_GT(fall->fallStartSpeed + fall->fallAcceleration, 0.0f);
         }},
        {Id::RopeLineBounce, "",
         [](GameObject& b, engine::Engine&) {
             auto* rope = b.GetComponent<game::BlockRope>();
             ASSERT_NE(rope, nullptr);
             EXPECT_FALSE(rope->isVertical);
             // The rope must use the renderer on its own root, not one on a child or on the
             // carried block.
             EXPECT_EQ(rope->ropeSprite.Get(), b.GetComponent<engine::SpriteRenderer>());
             ASSERT_NE(rope->MovingBlock(), nullptr);
             EXPECT_EQ(rope->MovingBlock()->tag, "bounce");
             EXPECT_GT(rope->HalfTravel(), 0.5f) << "the block has room to travel";
         }},
        {Id::RopeLineDestroyH, "",
         [](GameObject& b, engine::Engine&) {
             auto* rope = b.GetComponent<game::BlockRope>();
             ASSERT_NE(rope, nullptr);
             EXPECT_FALSE(rope->isVertical);
             ASSERT_NE(rope->MovingBlock(), nullptr);
             EXPECT_EQ(rope->MovingBlock()->tag, "destroy_block");
         }},
        {Id::RopeLineDestroyV, "",
         [](GameObject& b, engine::Engine& e) {
             auto* rope = FindInTree<game::BlockRope>(b);
             ASSERT_NE(rope, nullptr);
             EXPECT_TRUE(rope->isVertical);
             EXPECT_NEAR(rope->transform().Rotation(), 90.0f, 1e-3f) << "local x runs along world up";
             GameObject* mine = rope->MovingBlock();
             ASSERT_NE(mine, nullptr);
             EXPECT_EQ(mine->tag, "destroy_block");
             // Over several trips the mine runs up and down the rope, never off its ends.
             const float x = mine->transform().Position().x;
             // Both start far outside the scene on the wrong side, so the first sample replaces
             // them both.
             float lowest = 1e9f, highest = -1e9f;
             // At 60 frames a second this is ten seconds of play. Each frame is sampled, so a
             // brief overshoot at a rope's end is caught as well.
             for (int i = 0; i < 600; ++i) {
                 e.Tick();
                 const Vector3 p = mine->transform().Position();
                 EXPECT_NEAR(p.x, x, 1e-3f);
                 lowest = std::min(lowest, p.y);
                 highest = std::max(highest, p.y);
             }
             const float rootY = b.transform().Position().y;
             // The slack of 0.05 allows for a small overshoot. With the root at y 2 and a half
             // travel of 1, the mine must stay between 0.95 and 3.05 and cover more than 1 unit
             // from lowest to highest, so a mine that stands still or only trembles fails.
             const float reach = rope->HalfTravel() + 0.05f;
             EXPECT_GT(lowest, rootY - reach);
             EXPECT_LT(highest, rootY + reach);
             EXPECT_GT(highest - lowest, rope->HalfTravel()) << "it travels";
         }},
        {Id::RopeCircleBounce_1, "",
         [](GameObject& b, engine::Engine&) {
             auto* circle = b.GetComponent<game::BlockRopeCircle>();
             ASSERT_NE(circle, nullptr);
             ExpectCarried(*circle, 2, "bounce");
             // This kind and the one without a centre must report null here, while the other two
             // circles must have an object in the middle.
             EXPECT_EQ(circle->CenterObject(), nullptr);
         }},
        {Id::RopeCircleBounce_2, "",
         [](GameObject& b, engine::Engine&) {
             auto* circle = b.GetComponent<game::BlockRopeCircle>();
             ASSERT_NE(circle, nullptr);
             ExpectCarried(*circle, 3, "bounce");
             ASSERT_NE(circle->CenterObject(), nullptr);
             EXPECT_EQ(circle->CenterObject()->tag, "destroy_block");
         }},
        {Id::RopeCircleFall, "",
         [](GameObject& b, engine::Engine&) {
             auto* circle = b.GetComponent<game::BlockRopeCircle>();
             ASSERT_NE(circle, nullptr);
             ExpectCarried(*circle, 2, "destroy_block");
             ASSERT_NE(circle->CenterObject(), nullptr);
             // The roles are swapped in this kind: the circling blocks are deadly, and the one in
             // the middle is a platform that falls.
             EXPECT_NE(circle->CenterObject()->GetComponent<game::BlockFall>(), nullptr);
             EXPECT_EQ(circle->CenterObject()->tag, "bounce");
         }},
        {Id::RopeCircleNoCenter, "",
         [](GameObject& b, engine::Engine&) {
             auto* circle = b.GetComponent<game::BlockRopeCircle>();
             ASSERT_NE(circle, nullptr);
             ExpectCarried(*circle, 4, "bounce");
             EXPECT_EQ(circle->CenterObject(), nullptr);
         }},
        {Id::Turret, "destroy_block",
         [](GameObject& b, engine::Engine& e) {
             auto* turret = b.GetComponent<game::Turret>();
             ASSERT_NE(turret, nullptr);
             ASSERT_TRUE(turret->animator);
             EXPECT_TRUE(turret->animator->HasState("idle"));
             EXPECT_TRUE(turret->animator->HasState("shoot"));
             ASSERT_TRUE(turret->muzzlePos);
             // Turned to point straight up, the turret must fire up: the muzzle's axis is the aim.
             b.transform().SetLocalRotation(90.0f);
             ASSERT_NE(game::PoolsManager::Instance.Get(), nullptr);
             game::ObjectPool* pool = game::PoolsManager::Instance->turretBulletPool.Get();
             ASSERT_NE(pool, nullptr);
             // The search below asks the pool for instances of this very template, so the pool has
             // to be set up with the same one, compared by address.
             ASSERT_EQ(pool->prefab, &game::TurretBulletTemplate());
             const size_t before = pool->InstanceCount();
             // The shooting interval in seconds becomes frames, rounded up, with half a second to
             // spare for the clip to reach its shot. An interval of 1.5 gives 90 + 30 = 120
             // frames.
             const int frames = static_cast<int>(std::ceil(turret->shootingRate * 60.0f)) + 30;
             game::TurretBullet* bullet = nullptr;
             // Stopping at the first bullet matters: the checks after the loop need the bullet
             // still close to the muzzle, the clip still in its shooting state and the barrel
             // still out of its normal scale.
             for (int i = 0; i < frames && !bullet; ++i) {
                 e.Tick();
                 for (GameObject* obj : pool->Instances(game::TurretBulletTemplate())) {
                     // The pool also lists instances that are not in use, so only an active one
                     // counts as fired.
                     if (obj->ActiveSelf()) bullet = obj->GetComponent<game::TurretBullet>();
                 }
             }
             ASSERT_NE(bullet, nullptr) << "the shooting clip called Shoot";
             // The count may stay the same, because a pool can hand out an instance it already
             // holds.
             EXPECT_GE(pool->InstanceCount(), before);
             EXPECT_EQ(bullet->gameObject().tag, "wall");
             // With the turret turned by 90 degrees, its local x axis points along world up, so
             // the direction should be close to (0, 1) and the bullet should still share the
             // turret's x.
             EXPECT_NEAR(bullet->Dir().y, 1.0f, 1e-3f);
             EXPECT_NEAR(bullet->transform().Position().x, b.transform().Position().x, 0.05f);
             EXPECT_EQ(turret->animator->CurrentState(), "shoot");
             const engine::Transform* barrel = b.transform().Find("Barrel");
             ASSERT_NE(barrel, nullptr);
             EXPECT_NE(barrel->LocalScale().x, 1.0f) << "the barrel punches as it fires";
             // Half a second is enough for the shot to end, and the animator must then have gone
             // back to idle by itself.
             e.Step(30);
             EXPECT_EQ(turret->animator->CurrentState(), "idle");
         }},
        {Id::Star, "star",
         [](GameObject& b, engine::Engine&) {
             auto* star = b.GetComponent<game::Star>();
             ASSERT_NE(star, nullptr);
             EXPECT_NE(star->brokeEffectPrefab, nullptr);
         }},
        {Id::RopeWin, "win_rope",
         [](GameObject& b, engine::Engine&) {
             auto* win = b.GetComponent<game::BlockRopeWin>();
             ASSERT_NE(win, nullptr);
             EXPECT_EQ(win->ropeImage.Get(), b.GetComponent<engine::SpriteRenderer>());
             EXPECT_NE(win->ropeBrokeEffect, nullptr);
         }},
    };
    return cases;
}

TEST_F(PlayableBlocksTest, CatalogueHoldsOneTemplatePerKindInIdOrder) {
    const auto& list = game::PlayableBlocks().listBlocks;
    ASSERT_EQ(list.size(), static_cast<size_t>(kKindCount));
    // Collects addresses, so a template entered under two ids makes the set smaller than the
    // number of kinds.
    std::set<const engine::Template*> distinct;
    for (int i = 0; i < kKindCount; ++i) {
        // Each entry's id must equal its index, which lets a kind's number serve as its position
        // in the list.
        EXPECT_EQ(static_cast<int>(list[static_cast<size_t>(i)].id), i);
        ASSERT_NE(list[static_cast<size_t>(i)].block, nullptr);
        distinct.insert(list[static_cast<size_t>(i)].block);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kKindCount));
}

TEST_F(PlayableBlocksTest, EveryKindCarriesItsTagComponentsAndMatchingColliders) {
    // The empty tag is missing on purpose from what is accepted: a rope or circle holder has no
    // tag, so a collider on the holder itself would fail below.
    const std::set<std::string> bodyTags{"bounce", "destroy_block", "wall", "win_rope", "star"};
    // Ties the table to the number of kinds, so a kind added to the catalogue without a row here
    // stops the test.
    ASSERT_EQ(KindCases().size(), static_cast<size_t>(kKindCount));
    for (const KindCase& kind : KindCases()) {
        SCOPED_TRACE(static_cast<int>(kind.id));
        GameObject& block = Place(kind.id, {0.0f, 2.0f});
        // The origin is the middle of what is drawn (the carried blocks do not exist yet).
        const engine::Bounds drawn = game::MyUtils::GetSpriteBoundsRecursive(block);
        EXPECT_GT(drawn.size.x, 0.0f);
        EXPECT_NEAR(drawn.center.x, 0.0f, 0.01f);
        EXPECT_NEAR(drawn.center.y, 2.0f, 0.01f);
        EXPECT_EQ(block.tag, kind.rootTag);
        engine_.Tick();  // carried blocks are made before the first frame

        const auto colliders = block.GetComponentsInChildren<engine::Collider2D>();
        EXPECT_FALSE(colliders.empty());
        for (const engine::Collider2D* c : colliders) {
            GameObject& owner = c->gameObject();
            SCOPED_TRACE(owner.name);
            EXPECT_EQ(bodyTags.count(owner.tag), 1u) << "every collider tells the body what it is";
            EXPECT_FALSE(c->ReportsContacts());
            // The collider lies within the picture of its object and covers most of it.
            const engine::Bounds look = game::MyUtils::GetSpriteBoundsRecursive(owner);
            // The bounds are compared in world space with 0.01 of slack on each side. The size
            // rule then keeps the collider from being a token one: a picture of 2 by 0.5 has an
            // area of 1, so its collider needs more than 0.5, and 1.8 by 0.4 passes with 0.72.
            const engine::Bounds area = c->WorldBounds();
            EXPECT_GE(area.Min().x, look.Min().x - 0.01f);
            EXPECT_LE(area.Max().x, look.Max().x + 0.01f);
            EXPECT_GE(area.Min().y, look.Min().y - 0.01f);
            EXPECT_LE(area.Max().y, look.Max().y + 0.01f);
            EXPECT_GT(area.size.x * area.size.y, 0.5f * look.size.x * look.size.y);
        }
        // The kind's own check comes last because it may turn the block or run many frames, either
        // of which would upset the measurements above.
        if (kind.check) kind.check(block, engine_);
        // The next kind goes to the same spot, so this one is removed and a frame passes first.
        engine_.Destroy(block);
        engine_.Tick();
    }
}

// The body dropped onto each simple kind meets what the kind's look promises.
TEST_F(PlayableBlocksTest, DroppedBodyBouncesDiesCollectsOrWinsByKind) {
    // Death and Win look the same on the body, which is switched off in both cases. The counters
    // at the end of the test tell them apart.
    enum class Outcome { Bounce, Death, Star, Win };
    const struct {
        Id id;
        Outcome outcome;
    } cases[] = {{Id::BounceBlockAzure, Outcome::Bounce},
                 {Id::BounceBlockGreen, Outcome::Bounce},
                 {Id::FallBlock, Outcome::Bounce},
                 {Id::DestroyBlockRect, Outcome::Death},
                 {Id::DestroyBlockCircle, Outcome::Death},
                 {Id::Turret, Outcome::Death},
                 {Id::Star, Outcome::Star},
                 {Id::RopeWin, Outcome::Win}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // Relative to the view, which glides after every bounce.
        ASSERT_NE(game::MyUtils::MainCamera(), nullptr);
        // Read anew for each kind, since a fixed height would drift out of the view as the camera
        // moves. The block goes two units below the middle of the view and the body into the
        // middle.
        const float viewY = game::MyUtils::MainCamera()->transform().Position().y;
        GameObject& block = Place(c.id, {0.0f, viewY - 2.0f});
        // A collected star is destroyed during the loop, so the block is followed through a
        // reference that turns empty rather than through the plain one.
        const engine::Ref<GameObject> blockRef(block);
        GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
        body.transform().SetPosition({0.0f, viewY, 0.0f});
        auto* player = body.GetComponent<game::MyPlayer>();
        ASSERT_NE(player, nullptr);
        const int starsBefore = Mode().stars;
        bool bounced = false;
        // Ends on whichever comes first: 90 frames, the body switched off, a bounce or a star
        // counted. Leaving in the very frame of the bounce is what allows the exact comparison
        // with the bounce speed below, before gravity eats into it.
        for (int i = 0; i < 90 && body.ActiveSelf() && !bounced && Mode().stars == starsBefore; ++i) {
            engine_.Tick();
            // Falling gives a negative vertical speed, so a positive one can only follow a bounce.
            bounced = player->VVel() > 0.0f;
        }
        switch (c.outcome) {
            case Outcome::Bounce:
                EXPECT_TRUE(bounced);
                EXPECT_FLOAT_EQ(player->VVel(), player->vBounceVel);
                EXPECT_TRUE(body.ActiveSelf());
                break;
            case Outcome::Death:
            case Outcome::Win:
                EXPECT_FALSE(body.ActiveSelf());
                break;
            case Outcome::Star:
                EXPECT_EQ(Mode().stars, starsBefore + 1);
                EXPECT_FALSE(blockRef) << "a collected star is gone";
                break;
        }
        // The body goes before the long wait, so that it cannot touch the block again and add to
        // the counters.
        engine_.Destroy(body);
        engine_.Step(100);  // past the report of a death or win and the camera's glide
        // Some blocks are already gone by now, such as the star, so only one that still exists is
        // destroyed.
        if (GameObject* left = blockRef.Get()) engine_.Destroy(*left);
        engine_.Tick();
    }
    // The three fails are the two mines and the turret, and the win is the rope. The counters are
    // never reset inside the loop, so an extra or missing outcome for any kind shows here.
    EXPECT_EQ(Mode().fails, 3);
    EXPECT_EQ(Mode().wins, 1);

    // With nothing below, the floor under the view ends the fall.
    GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
    ASSERT_NE(game::MyUtils::MainCamera(), nullptr);
    body.transform().SetPosition({0.0f, game::MyUtils::MainCamera()->transform().Position().y, 0.0f});
    // Two and a half seconds of free fall. The floor adds one fail to the three above.
    engine_.Step(150);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_EQ(Mode().fails, 4);
}

// A bounce is felt: the body's picture squashes and stretches, a puff is left under it, a plain
// platform's picture dips and a falling one sheds chips; no collider moves or changes size, so the
// feel changes nothing of the climb.
TEST_F(PlayableBlocksTest, ABounceIsSeenOnTheBodyAndTheBlockWithoutMovingAnyCollider) {
    for (const Id id : {Id::BounceBlockAzure, Id::FallBlock}) {
        SCOPED_TRACE(static_cast<int>(id));
        GameObject& block = Place(id, {0.0f, -2.0f});
        // The body starts 1.4 above the block's centre, so it has a short fall before the contact.
        GameObject& body = engine_.Instantiate(game::PlayerTemplate(), {0.0f, -0.6f, 0.0f}, 0.0f, nullptr);
        auto* player = body.GetComponent<game::MyPlayer>();
        ASSERT_NE(player->objLook.Get(), nullptr);
        const auto* bodyCollider = body.GetComponent<engine::Collider2D>();
        const engine::Bounds bodyBefore = bodyCollider->WorldBounds();
        // Counted once the block and the body both exist, so any growth comes from objects the
        // bounce leaves behind.
        const size_t effectsBefore = engine_.Roots().size();
        // The bounce sets the speed to exactly this value, so equality marks its frame. After 120
        // frames without one the loop gives up and the assertion below reports it.
        for (int i = 0; i < 120 && player->VVel() != player->vBounceVel; ++i) engine_.Tick();
        ASSERT_EQ(player->VVel(), player->vBounceVel) << "it bounced";
        // Taken in the frame of the bounce, before the three frames in which the picture moves.
        const Vector3 blockAt = block.transform().Position();
        engine_.Step(3);
        EXPECT_NE(player->objLook->transform().LocalScale().y, 1.0f) << "the picture squashes and stretches";
        // Only the size is compared, because the body itself is travelling upwards.
        EXPECT_NEAR(bodyCollider->WorldBounds().size.x, bodyBefore.size.x, 1e-5f) << "the collider does not";
        EXPECT_GT(engine_.Roots().size(), effectsBefore) << "a puff, and for a falling block its chips";
        // The falling block is left out, since it really moves after a bounce and its position
        // could not stay equal.
        if (id == Id::BounceBlockAzure) {
            const engine::Transform* lookAt = block.transform().Find("Look");
            // Keeps a missing child from being dereferenced, so that it is reported by the
            // assertion instead.
            GameObject* look = lookAt ? &lookAt->gameObject() : nullptr;
            ASSERT_NE(look, nullptr);
            EXPECT_LT(look->transform().LocalPosition().y, 0.0f) << "the platform's picture dips";
            EXPECT_EQ(block.transform().Position(), blockAt) << "its collider stays where it was";
        }
        // A second later the squash must have run out and left the scale at 1, so that repeated
        // bounces do not deform the body bit by bit.
        engine_.Step(60);
        EXPECT_NEAR(player->objLook->transform().LocalScale().y, 1.0f, 1e-4f) << "round again";
        engine_.Destroy(body);
        engine_.Destroy(block);
        // Gives the effects of this bounce time to go before the next round counts the root
        // objects.
        engine_.Step(60);
    }
}

}  // namespace
