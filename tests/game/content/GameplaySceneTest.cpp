#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Blocks.h"
#include "game/content/Player.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/BlockRound.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/ObjectPool.h"
#include "game/gameplay/PoolsManager.h"
#include "game/gameplay/RotateObject.h"
#include "game/gameplay/Star.h"
#include "game/gameplay/Turret.h"
#include "game/gameplay/TurretBullet.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "game/gameplay/WallsManager.h"
#include "game/modes/GameplayScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPause.h"
#include "game/util/MyUtils.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::BuildingBlockId;
using Id = game::BuildingBlockId;

/// Counts what the body reports; builds nothing, so the test lays out its own blocks.
class CountingMode : public engine::Component, public game::IGameMode {
public:
    void OnFail() override { ++fails; }
    void OnSuccess() override { ++wins; }
    void OnCollectStar() override { ++stars; }
    int fails = 0, wins = 0, stars = 0;
};

const engine::Template kCountingMode("CountingMode", [](GameObject& root) { root.AddComponent<CountingMode>(); });

constexpr int kKindCount = 15;

/// The real gameplay scene, entered the way the game enters it.
class GameplaySceneTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::ModeTable() = {{game::GameMode::Normal, &kCountingMode}};
        StartGame();
        game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
        engine_.Step(2);
    }

    /// A block of a kind placed as a level places it: its template's own placement, then a position.
    GameObject& Place(Id id, Vector2 at) {
        const engine::Template* tmpl = game::PlayableBlocks().GetBlock(id);
        EXPECT_NE(tmpl, nullptr) << static_cast<int>(id);
        GameObject& block = engine_.Instantiate(*tmpl, nullptr);
        block.transform().SetPosition({at.x, at.y, 0.0f});
        return block;
    }

    CountingMode& Mode() const {
        return *dynamic_cast<CountingMode*>(game::GameModeController::Instance->CurrentModeController());
    }

    /// A finger press (down) or lift at the middle of a UI object, seen at the next tick.
    void Touch(GameObject& obj, bool down) {
        const std::optional<Vector2> at = engine_.ui().ScreenCenterOf(obj);
        ASSERT_TRUE(at.has_value()) << obj.name;
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
        e.position = *at;
        engine_.input().Push(e);
    }

    static std::string ShotPath(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        return (dir / file).string();
    }
};

// ---------------------------------------------------------------- the catalogue

template <class T>
T* FindInTree(const GameObject& root) {
    return root.GetComponentInChildren<T>(true);
}

using KindCheck = std::function<void(GameObject& root, engine::Engine& engine)>;

struct KindCase {
    Id id;
    const char* rootTag;  // "" for a holder whose carried blocks carry the tags
    KindCheck check;
};

void ExpectCarried(const game::BlockRopeCircle& circle, int count, const char* tag) {
    ASSERT_EQ(static_cast<int>(circle.MovingObjects().size()), count);
    for (const auto& block : circle.MovingObjects()) {
        ASSERT_TRUE(block);
        EXPECT_EQ(block->tag, tag);
    }
}

const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases{
        {Id::BounceBlockAzure, "bounce",
         [](GameObject& b, engine::Engine&) {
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
             const float before = b.transform().Rotation();
             e.Step(10);
             EXPECT_NE(b.transform().Rotation(), before) << "the mine spins";
         }},
        {Id::FallBlock, "bounce",
         [](GameObject& b, engine::Engine&) {
             auto* fall = b.GetComponent<game::BlockFall>();
             ASSERT_NE(fall, nullptr);
             EXPECT_GT(fall->fallStartSpeed + fall->fallAcceleration, 0.0f);
         }},
        {Id::RopeLineBounce, "",
         [](GameObject& b, engine::Engine&) {
             auto* rope = b.GetComponent<game::BlockRope>();
             ASSERT_NE(rope, nullptr);
             EXPECT_FALSE(rope->isVertical);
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
             float lowest = 1e9f, highest = -1e9f;
             for (int i = 0; i < 600; ++i) {
                 e.Tick();
                 const Vector3 p = mine->transform().Position();
                 EXPECT_NEAR(p.x, x, 1e-3f);
                 lowest = std::min(lowest, p.y);
                 highest = std::max(highest, p.y);
             }
             const float rootY = b.transform().Position().y;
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
             game::ObjectPool* pool = game::PoolsManager::Instance->turretBulletPool.Get();
             ASSERT_NE(pool, nullptr);
             ASSERT_EQ(pool->prefab, &game::TurretBulletTemplate());
             const size_t before = pool->InstanceCount();
             const int frames = static_cast<int>(std::ceil(turret->shootingRate * 60.0f)) + 30;
             game::TurretBullet* bullet = nullptr;
             for (int i = 0; i < frames && !bullet; ++i) {
                 e.Tick();
                 for (GameObject* obj : pool->Instances(game::TurretBulletTemplate())) {
                     if (obj->ActiveSelf()) bullet = obj->GetComponent<game::TurretBullet>();
                 }
             }
             ASSERT_NE(bullet, nullptr) << "the shooting clip called Shoot";
             EXPECT_GE(pool->InstanceCount(), before);
             EXPECT_EQ(bullet->gameObject().tag, "wall");
             EXPECT_NEAR(bullet->Dir().y, 1.0f, 1e-3f);
             EXPECT_NEAR(bullet->transform().Position().x, b.transform().Position().x, 0.05f);
             EXPECT_EQ(turret->animator->CurrentState(), "shoot");
             const engine::Transform* barrel = b.transform().Find("Barrel");
             ASSERT_NE(barrel, nullptr);
             EXPECT_NE(barrel->LocalScale().x, 1.0f) << "the barrel punches as it fires";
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

TEST_F(GameplaySceneTest, CatalogueHoldsOneTemplatePerKindInIdOrder) {
    const auto& list = game::PlayableBlocks().listBlocks;
    ASSERT_EQ(list.size(), static_cast<size_t>(kKindCount));
    std::set<const engine::Template*> distinct;
    for (int i = 0; i < kKindCount; ++i) {
        EXPECT_EQ(static_cast<int>(list[static_cast<size_t>(i)].id), i);
        ASSERT_NE(list[static_cast<size_t>(i)].block, nullptr);
        distinct.insert(list[static_cast<size_t>(i)].block);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kKindCount));
}

TEST_F(GameplaySceneTest, EveryKindCarriesItsTagComponentsAndMatchingColliders) {
    const std::set<std::string> bodyTags{"bounce", "destroy_block", "wall", "win_rope", "star"};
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
            EXPECT_FALSE(c->reportsContacts);
            // The collider lies within the picture of its object and covers most of it.
            const engine::Bounds look = game::MyUtils::GetSpriteBoundsRecursive(owner);
            const engine::Bounds area = c->WorldBounds();
            EXPECT_GE(area.Min().x, look.Min().x - 0.01f);
            EXPECT_LE(area.Max().x, look.Max().x + 0.01f);
            EXPECT_GE(area.Min().y, look.Min().y - 0.01f);
            EXPECT_LE(area.Max().y, look.Max().y + 0.01f);
            EXPECT_GT(area.size.x * area.size.y, 0.5f * look.size.x * look.size.y);
        }
        if (kind.check) kind.check(block, engine_);
        engine_.Destroy(block);
        engine_.Tick();
    }
}

// The body dropped onto each simple kind meets what the kind's look promises.
TEST_F(GameplaySceneTest, DroppedBodyBouncesDiesCollectsOrWinsByKind) {
    enum class Outcome { Bounce, Death, Star, Win };
    const struct {
        Id id;
        Outcome outcome;
    } cases[] = {{Id::BounceBlockAzure, Outcome::Bounce}, {Id::BounceBlockGreen, Outcome::Bounce},
                 {Id::FallBlock, Outcome::Bounce},        {Id::DestroyBlockRect, Outcome::Death},
                 {Id::DestroyBlockCircle, Outcome::Death}, {Id::Turret, Outcome::Death},
                 {Id::Star, Outcome::Star},               {Id::RopeWin, Outcome::Win}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // Relative to the view, which glides after every bounce.
        const float viewY = game::MyUtils::MainCamera()->transform().Position().y;
        GameObject& block = Place(c.id, {0.0f, viewY - 2.0f});
        const engine::Ref<GameObject> blockRef(block);
        GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
        body.transform().SetPosition({0.0f, viewY, 0.0f});
        auto* player = body.GetComponent<game::MyPlayer>();
        const int starsBefore = Mode().stars;
        bool bounced = false;
        for (int i = 0; i < 90 && body.ActiveSelf() && !bounced && Mode().stars == starsBefore; ++i) {
            engine_.Tick();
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
        engine_.Destroy(body);
        engine_.Step(100);  // past the report of a death or win and the camera's glide
        if (GameObject* left = blockRef.Get()) engine_.Destroy(*left);
        engine_.Tick();
    }
    EXPECT_EQ(Mode().fails, 3);
    EXPECT_EQ(Mode().wins, 1);

    // With nothing below, the floor under the view ends the fall.
    GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
    body.transform().SetPosition(game::MyUtils::MainCamera()->transform().Position() * 1.0f + Vector3{0.0f, 0.0f, 10.0f});
    engine_.Step(150);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_EQ(Mode().fails, 4);
}

// ---------------------------------------------------------------- the scene and its look

TEST_F(GameplaySceneTest, ScreenshotShowsEveryKindBetweenTheWallsWithTheControls) {
    // A tidy sheet of every kind, rows top to bottom, clear of the pause button and the thumbs.
    const struct {
        Id id;
        Vector2 at;
    } layout[] = {
        {Id::DestroyBlockCircle, {-3.3f, 5.8f}},
        {Id::Star, {-2.1f, 5.8f}},
        {Id::RopeWin, {-0.1f, 5.8f}},
        {Id::Turret, {1.7f, 5.8f}},
        {Id::BounceBlockAzure, {-2.9f, 4.55f}},
        {Id::BounceBlockGreen, {-0.95f, 4.55f}},
        {Id::FallBlock, {1.05f, 4.55f}},
        {Id::DestroyBlockRect, {3.0f, 4.55f}},
        {Id::RopeLineBounce, {-2.0f, 3.35f}},
        {Id::RopeLineDestroyH, {2.0f, 3.35f}},
        {Id::RopeCircleBounce_1, {-2.0f, 1.1f}},
        {Id::RopeCircleBounce_2, {2.0f, 1.1f}},
        {Id::RopeCircleFall, {-2.0f, -2.4f}},
        {Id::RopeCircleNoCenter, {2.0f, -2.4f}},
        {Id::RopeLineDestroyV, {0.0f, -5.6f}},
    };
    std::set<int> placed;
    for (const auto& item : layout) {
        Place(item.id, item.at);
        placed.insert(static_cast<int>(item.id));
    }
    ASSERT_EQ(placed.size(), static_cast<size_t>(kKindCount));
    engine_.Step(140);  // past the cover's fade and the turret's first shot

    // The walls stand on the view's edges, pieces facing the field.
    const float width = game::MyUtils::WindowSizeInWorld().x;
    EXPECT_NEAR(width, 9.0f, 1e-3f);
    game::WallsManager* walls = game::WallsManager::Instance.Get();
    ASSERT_NE(walls, nullptr);
    EXPECT_NEAR(walls->leftWallsParent->transform().Position().x, -width / 2.0f, 1e-4f);
    EXPECT_NEAR(walls->rightWallsParent->transform().Position().x, width / 2.0f, 1e-4f);
    ASSERT_FALSE(walls->leftWallsParent->Children().empty());
    ASSERT_EQ(walls->leftWallsParent->Children().size(), walls->rightWallsParent->Children().size());
    for (const auto& piece : walls->rightWallsParent->Children()) {
        const auto* look = piece->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->flipX);
        EXPECT_LE(look->WorldBounds().Max().x, width / 2.0f + 1e-4f) << "wholly inside the view";
    }
    for (const auto& piece : walls->leftWallsParent->Children()) {
        const auto* look = piece->GetComponent<engine::SpriteRenderer>();
        EXPECT_FALSE(look->flipX);
        EXPECT_GE(look->WorldBounds().Min().x, -width / 2.0f - 1e-4f);
    }
    EXPECT_NEAR(walls->WallWidth(), 0.5f, 1e-4f);

    // The controls are there and shown.
    for (const char* name : {"GameplayCanvas/GameplayUI/BtnLeft", "GameplayCanvas/GameplayUI/BtnRight",
                             "GameplayCanvas/GameplayUI/BtnPause"}) {
        GameObject* button = engine_.Find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->ActiveInHierarchy()) << name;
    }
    ASSERT_TRUE(game::UserInput::Instance);
    EXPECT_EQ(&game::UserInput::Instance->btnLeft->gameObject(), engine_.Find("BtnLeft"));
    EXPECT_EQ(&game::UserInput::Instance->btnRight->gameObject(), engine_.Find("BtnRight"));

    bool bulletFlying = false;
    for (GameObject* b : game::PoolsManager::Instance->turretBulletPool->Instances(game::TurretBulletTemplate())) {
        bulletFlying = bulletFlying || b->ActiveSelf();
    }
    EXPECT_TRUE(bulletFlying);

    {
        backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
        ASSERT_TRUE(renderer.Valid());
        engine_.Render(renderer);
        const std::string path = ShotPath("gameplay-blocks.png");
        std::filesystem::remove(path);
        EXPECT_TRUE(renderer.SavePng(path));
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_GT(std::filesystem::file_size(path), 0u);
        // A sharper copy of the same view for looking at details: a screen of the same shape
        // with twice the pixels, so the canvas lays the controls out for it.
        const int width = engine_.ScreenWidth(), height = engine_.ScreenHeight();
        engine_.SetScreenSize(width * 2, height * 2);
        backends::HeadlessRenderer large(width * 2, height * 2);
        ASSERT_TRUE(large.Valid());
        engine_.Render(large);
        EXPECT_TRUE(large.SavePng(ShotPath("gameplay-blocks@2x.png")));
        engine_.ui().SetMeasureRenderer(nullptr);
        engine_.SetScreenSize(width, height);
    }
}

TEST_F(GameplaySceneTest, FingersOnTheThumbButtonsSteerAndTheCornerButtonPauses) {
    engine_.Step(30);
    GameObject* left = engine_.Find("BtnLeft");
    GameObject* pause = engine_.Find("BtnPause");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(pause, nullptr);
    const game::UserInput& input = *game::UserInput::Instance;

    Touch(*left, true);
    engine_.Tick();
    EXPECT_TRUE(input.GetKeyDown(game::UserInput::KEY_LEFT));
    EXPECT_TRUE(input.GetKey(game::UserInput::KEY_LEFT));
    EXPECT_FALSE(input.GetKey(game::UserInput::KEY_RIGHT));
    engine_.Tick();
    EXPECT_FALSE(input.GetKeyDown(game::UserInput::KEY_LEFT));
    EXPECT_TRUE(input.GetKey(game::UserInput::KEY_LEFT));
    Touch(*left, false);
    engine_.Tick();
    EXPECT_FALSE(input.GetKey(game::UserInput::KEY_LEFT));

    Touch(*pause, true);
    engine_.Tick();
    Touch(*pause, false);
    engine_.Tick();
    ASSERT_FALSE(game::PopupManager::Instance->ActivePopups().empty());
    EXPECT_NE(dynamic_cast<game::PopupPause*>(game::PopupManager::Instance->ActivePopups().back()), nullptr);
    EXPECT_EQ(engine_.TimeScale(), 0.0f);
}

// The tuning, measured through the real thumb buttons: a tap is a fine nudge, a hold crosses
// the field within one bounce, and a release stops the body within a short glide.
TEST_F(GameplaySceneTest, SteeringNudgesOnATapAndCrossesTheFieldWithinABounce) {
    GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
    auto* player = body.GetComponent<game::MyPlayer>();
    const float bounceTime = 2.0f * player->vBounceVel / player->vAcc;
    player->vAcc = 0.0f;  // sideways motion alone; the body hovers
    engine_.Tick();
    game::UserInputButton& right = *game::UserInput::Instance->btnRight;
    const engine::PointerEventData finger;
    const auto x = [&body] { return body.transform().Position().x; };

    body.transform().SetPosition({0.0f, 0.0f, 0.0f});
    right.OnPointerDown(finger);
    engine_.Tick();
    right.OnPointerUp(finger);
    engine_.Step(60);
    EXPECT_GT(x(), 0.2f) << "a tap is felt";
    EXPECT_LT(x(), 0.6f) << "a tap moves less than half the narrowest platform";

    body.transform().SetPosition({-3.5f, 0.0f, 0.0f});  // six units, wall to wall less the glide
    right.OnPointerDown(finger);
    int frames = 0;
    while (x() < 2.5f && frames < 600) {
        engine_.Tick();
        ++frames;
    }
    EXPECT_LT(static_cast<float>(frames) / 60.0f, bounceTime) << "from wall to wall within one bounce";
    EXPECT_GT(static_cast<float>(frames) / 60.0f, 0.5f * bounceTime) << "not twitchy";
    right.OnPointerUp(finger);
    const float released = x();
    engine_.Step(120);
    EXPECT_GT(x() - released, 0.2f) << "it glides to a stop";
    EXPECT_LT(x() - released, 1.0f) << "a stop is close to where the thumb lifted";
    EXPECT_TRUE(body.ActiveSelf());
}

}  // namespace
