#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "game/gameplay/WallsManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPause.h"
#include "game/util/MyUtils.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"
#include "tests/game/content/GameplaySceneFixture.h"

namespace {

using namespace gameplay_scene_test;

/// The gameplay scene as the player sees and touches it.
class GameplaySceneTest : public GameplaySceneFixture {};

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
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->flipX);
        EXPECT_GE(look->WorldBounds().Min().x, -width / 2.0f - 1e-4f);
    }
    EXPECT_NEAR(walls->WallWidth(), 0.5f, 1e-4f);
    // The floor spans the view on its bottom edge, its teeth inside the view.
    ASSERT_TRUE(walls->bottomWall);
    EXPECT_EQ(walls->bottomWall->tag, "wall");
    const auto* floor = walls->bottomWall->GetComponent<engine::Collider2D>();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(game::MyUtils::MainCamera(), nullptr);
    const float viewBottom = game::MyUtils::MainCamera()->transform().Position().y - 8.0f;
    EXPECT_NEAR(floor->WorldBounds().size.x, width, 1e-3f);
    EXPECT_GT(floor->WorldBounds().Max().y, viewBottom);
    EXPECT_LT(floor->WorldBounds().Max().y, viewBottom + 0.5f);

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
    ASSERT_NE(game::PoolsManager::Instance.Get(), nullptr);
    const game::ObjectPool* bullets = game::PoolsManager::Instance->turretBulletPool.Get();
    ASSERT_NE(bullets, nullptr);
    for (GameObject* b : bullets->Instances(game::TurretBulletTemplate())) {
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
    ASSERT_NE(game::UserInput::Instance.Get(), nullptr);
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
    ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
    ASSERT_FALSE(game::PopupManager::Instance->ActivePopups().empty());
    EXPECT_NE(dynamic_cast<game::PopupPause*>(game::PopupManager::Instance->ActivePopups().back()), nullptr);
    EXPECT_EQ(engine_.TimeScale(), 0.0f);
}

// Two thumbs, as on a phone: one holds left while the other presses and lifts right. Each finger
// presses and lifts the button under it, whichever finger came first.
TEST_F(GameplaySceneTest, EachThumbPressesAndLiftsTheButtonUnderIt) {
    engine_.Step(30);
    GameObject* left = engine_.Find("BtnLeft");
    GameObject* right = engine_.Find("BtnRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
    auto* player = body.GetComponent<game::MyPlayer>();
    player->vAcc = 0.0f;  // sideways motion alone; the body hovers
    const game::UserInput& input = *game::UserInput::Instance;
    using game::UserInput;

    Touch(*left, true, 0);
    engine_.Step(10);
    EXPECT_TRUE(input.GetKey(UserInput::KEY_LEFT));
    EXPECT_EQ(player->HDir().x, -1.0f);
    Touch(*right, true, 1);  // the second thumb, while the first still holds left
    engine_.Tick();
    EXPECT_TRUE(input.GetKeyDown(UserInput::KEY_RIGHT));
    EXPECT_TRUE(input.GetKey(UserInput::KEY_LEFT));
    EXPECT_TRUE(input.GetKey(UserInput::KEY_RIGHT));
    EXPECT_EQ(player->HDir().x, 1.0f);
    Touch(*right, false, 1);
    engine_.Tick();
    EXPECT_FALSE(input.GetKey(UserInput::KEY_RIGHT));
    EXPECT_TRUE(input.GetKey(UserInput::KEY_LEFT)) << "lifting one thumb leaves the other's button held";
    Touch(*right, true, 1);
    engine_.Tick();
    EXPECT_TRUE(input.GetKeyDown(UserInput::KEY_RIGHT));
    Touch(*left, false, 0);  // now the first thumb lifts, the second holds on
    engine_.Tick();
    EXPECT_FALSE(input.GetKey(UserInput::KEY_LEFT));
    EXPECT_TRUE(input.GetKey(UserInput::KEY_RIGHT));
    Touch(*left, true, 2);  // a third finger id works like any other
    engine_.Tick();
    EXPECT_TRUE(input.GetKeyDown(UserInput::KEY_LEFT));
    EXPECT_EQ(player->HDir().x, -1.0f);
    Touch(*left, false, 2);
    Touch(*right, false, 1);
    engine_.Tick();
    EXPECT_FALSE(input.GetKey(UserInput::KEY_LEFT));
    EXPECT_FALSE(input.GetKey(UserInput::KEY_RIGHT));
}

// The tuning, measured through the real thumb buttons: a tap is a fine nudge, a hold crosses
// the field within one bounce, and a release stops the body within a short glide.
TEST_F(GameplaySceneTest, SteeringNudgesOnATapAndCrossesTheFieldWithinABounce) {
    engine_.Step(30);  // the entry cover has faded, so the thumbs reach the buttons
    GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
    auto* player = body.GetComponent<game::MyPlayer>();
    ASSERT_NE(player, nullptr);
    const float bounceTime = 2.0f * player->vBounceVel / player->vAcc;
    player->vAcc = 0.0f;  // sideways motion alone; the body hovers
    engine_.Tick();
    ASSERT_NE(game::UserInput::Instance.Get(), nullptr);
    ASSERT_TRUE(game::UserInput::Instance->btnRight);
    GameObject& right = game::UserInput::Instance->btnRight->gameObject();
    const auto x = [&body] { return body.transform().Position().x; };

    body.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Touch(right, true);
    engine_.Tick();
    Touch(right, false);
    engine_.Step(60);
    EXPECT_GT(x(), 0.2f) << "a tap is felt";
    EXPECT_LT(x(), 0.6f) << "a tap moves less than half the narrowest platform";

    body.transform().SetPosition({-3.5f, 0.0f, 0.0f});  // six units, wall to wall less the glide
    Touch(right, true);
    int frames = 0;
    while (x() < 2.5f && frames < 600) {
        engine_.Tick();
        ++frames;
    }
    EXPECT_LT(static_cast<float>(frames) / 60.0f, bounceTime) << "from wall to wall within one bounce";
    EXPECT_GT(static_cast<float>(frames) / 60.0f, 0.5f * bounceTime) << "not twitchy";
    Touch(right, false);
    const float released = x();
    engine_.Step(120);
    EXPECT_GT(x() - released, 0.2f) << "it glides to a stop";
    EXPECT_LT(x() - released, 1.0f) << "a stop is close to where the thumb lifted";
    EXPECT_TRUE(body.ActiveSelf());
}

}  // namespace
