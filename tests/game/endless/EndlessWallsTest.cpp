#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/endless/EndlessBot.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/WallsManager.h"
#include "game/util/MyUtils.h"
#include "tests/support/GameFixture.h"

namespace {

/// A long climb grows the wall stack by a pair every piece height; the pieces far from the view
/// rest with their pictures and colliders off, and wake again before the view comes back.
class EndlessWalls : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::GameConfig config;
        config.adsOffline = true;  // no interstitial holds the game still
        StartGame(config);
        ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        engine_.Step(5);
        ASSERT_NE(game::EndlessBot::FindController(), nullptr);
        ASSERT_NE(game::EndlessBot::FindController()->Player(), nullptr);
        game::EndlessBot::FindController()->Player()->inMenu = true;  // the body only bounces along
    }
    void MoveView(float y) {
        ASSERT_NE(game::MyCamera::Instance.Get(), nullptr);
        game::MyCamera::Instance->SetYPos(y);
        engine_.Tick();
    }
    /// Counts the pieces of both columns, and how many of them are awake and lie within `reach`
    /// of the view (or beyond it) and are asleep.
    struct Census {
        int pieces = 0;
        int awakeNear = 0;
        int asleepNear = 0;
        int awakeFar = 0;
    };
    Census Count(float reach) {
        Census c;
        if (!game::MyCamera::Instance) {
            ADD_FAILURE() << "no camera rig";
            return c;
        }
        const float camY = game::MyCamera::Instance->mainCamera->transform().Position().y;
        const float half = game::MyUtils::WindowSizeInWorld().y / 2.0f;
        for (const char* column : {"Walls/LeftWalls", "Walls/RightWalls"}) {
            const engine::GameObject* parent = engine_.Find(column);
            if (parent == nullptr) continue;
            for (const auto& piece : parent->Children()) {
                ++c.pieces;
                const auto* renderer = piece->GetComponent<engine::SpriteRenderer>();
                const auto* collider = piece->GetComponent<engine::Collider2D>();
                if (renderer == nullptr || collider == nullptr) {
                    ADD_FAILURE() << piece->name << " lacks its picture or its collider";
                    continue;
                }
                const bool awake = renderer->Enabled() && collider->IsRegistered();
                const engine::Bounds b = renderer->WorldBounds();
                const bool near = b.Max().y >= camY - half - reach && b.Min().y <= camY + half + reach;
                if (near) {
                    (awake ? c.awakeNear : c.asleepNear) += 1;
                } else if (awake) {
                    ++c.awakeFar;
                }
            }
        }
        return c;
    }
};

TEST_F(EndlessWalls, PiecesFarFromTheViewRestAndWakeBeforeTheyCanBeSeen) {
    for (float y = 0.0f; y <= 600.0f; y += 1.0f) MoveView(y);
    const float viewHeight = game::MyUtils::WindowSizeInWorld().y;
    Census high = Count(viewHeight * 0.5f);
    EXPECT_GT(high.pieces, 600);    // about two pieces per metre climbed, none removed
    EXPECT_GT(high.awakeNear, 20);  // the view and half a view around it
    EXPECT_EQ(high.asleepNear, 0);
    high = Count(viewHeight * 2.0f);  // nothing awake two views away
    EXPECT_EQ(high.awakeFar, 0);
    EXPECT_LT(engine_.physics().ColliderCount(), 120u);

    // The replay's glide home: the view sweeps down through the whole stack.
    ASSERT_NE(game::MyCamera::Instance.Get(), nullptr);
    game::MyCamera::Instance->ResetCam(false, nullptr);
    for (int i = 0; i < 120; ++i) {
        engine_.Tick();
        ASSERT_EQ(Count(viewHeight * 0.5f).asleepNear, 0) << "frame " << i;
    }
    ASSERT_NE(game::MyCamera::Instance.Get(), nullptr);
    EXPECT_LT(game::MyCamera::Instance->mainCamera->transform().Position().y, 1.0f);
    const Census home = Count(viewHeight * 2.0f);
    EXPECT_EQ(home.awakeFar, 0);
    EXPECT_GT(home.awakeNear, 20);
}

}  // namespace
