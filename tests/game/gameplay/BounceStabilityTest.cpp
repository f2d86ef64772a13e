#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/content/ModeTable.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyPlayer.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;

/// A mode that only counts deaths, so a body that fell through would be noticed.
class DeathCounter : public engine::Component, public game::IGameMode {
public:
    void OnFail() override { ++fails; }
    void OnSuccess() override {}
    void OnCollectStar() override {}
    int fails = 0;
};

const engine::Template kDeathCounter("DeathCounter", [](GameObject& root) { root.AddComponent<DeathCounter>(); });

/// What a long run of bounces looked like.
struct BounceRecord {
    std::vector<float> apexes;                         // highest y between two bounces
    float lowest = std::numeric_limits<float>::max();  // lowest y of the whole run
    int bounces = 0;
};

/// The body from its template dropped above an azure platform in the real gameplay scene.
class BounceStabilityTest : public test::GameFixture {
protected:
    static constexpr float kBlockY = 0.0f;

    void SetUp() override {
        GameFixture::SetUp();
        game::ModeTable() = {{game::GameMode::Normal, &kDeathCounter}};
        StartGame();
        game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
        engine_.Step(2);
        const engine::Template* platform = game::PlayableBlocks().GetBlock(game::BuildingBlockId::BounceBlockAzure);
        ASSERT_NE(platform, nullptr);
        block_ = &engine_.Instantiate(*platform, nullptr);
        block_->transform().SetPosition({0.0f, kBlockY, 0.0f});
        GameObject& body = engine_.Instantiate(game::PlayerTemplate(), nullptr);
        body.transform().SetPosition({0.0f, kBlockY + 3.0f, 0.0f});
        player_ = body.GetComponent<game::MyPlayer>();
        ASSERT_NE(player_, nullptr);
    }

    [[nodiscard]] float BlockTop() const {
        const auto* box = block_->GetComponent<engine::BoxCollider2D>();
        if (box == nullptr) {
            ADD_FAILURE() << "the platform has no box";
            return 0.0f;
        }
        return box->WorldBounds().Max().y;
    }
    [[nodiscard]] float BodyRadius() const {
        const auto* circle = player_->GetComponent<engine::CircleCollider2D>();
        if (circle == nullptr) {
            ADD_FAILURE() << "the body has no circle";
            return 0.0f;
        }
        return circle->Radius();
    }

    /// Runs `ticks` ticks of `tick` seconds (the engine's own tick when 0), noting the apex between every
    /// two bounces and the lowest point.
    BounceRecord Run(int ticks, float tick = 0.0f) {
        BounceRecord r;
        float prevV = player_->VVel();
        float highest = -std::numeric_limits<float>::max();
        bool bouncedOnce = false;
        for (int i = 0; i < ticks && player_->gameObject().ActiveSelf(); ++i) {
            engine_.Tick(tick > 0.0f ? tick : engine_.FixedDelta());
            const float v = player_->VVel();
            const float y = player_->transform().Position().y;
            if (v > prevV) {  // only a bounce raises the vertical speed
                if (bouncedOnce) r.apexes.push_back(highest);
                bouncedOnce = true;
                highest = y;
                ++r.bounces;
            }
            highest = std::max(highest, y);
            r.lowest = std::min(r.lowest, y);
            prevV = v;
        }
        return r;
    }

    GameObject* block_ = nullptr;
    game::MyPlayer* player_ = nullptr;
};

TEST_F(BounceStabilityTest, TenMinutesOfBouncesKeepTheirHeightAtSixtyTicks) {
    const BounceRecord r = Run(36000);
    ASSERT_TRUE(player_->gameObject().ActiveSelf()) << "the body died";
    // One bounce takes 2 vBounceVel / vAcc seconds, about 1.76 s.
    const float period = 2.0f * player_->vBounceVel / player_->vAcc;
    EXPECT_GE(r.bounces, static_cast<int>(600.0f / period) - 2);
    ASSERT_GT(r.apexes.size(), 100u);
    const float frameTravel = player_->vBounceVel / 60.0f;
    const float first = r.apexes.front();
    float worst = 0.0f;
    for (const float apex : r.apexes) worst = std::max(worst, std::abs(apex - first));
    EXPECT_LE(worst, frameTravel) << "apexes drift";
    // The apex sits about 3.5 units above the platform, as the tuning promises.
    EXPECT_NEAR(first - BlockTop(), 3.5f + BodyRadius(), 0.25f);
    ASSERT_NE(game::GameModeController::Instance.Get(), nullptr);
    const auto* deaths = dynamic_cast<DeathCounter*>(game::GameModeController::Instance->CurrentModeController());
    ASSERT_NE(deaths, nullptr);
    EXPECT_EQ(deaths->fails, 0);
}

TEST_F(BounceStabilityTest, LongTicksNeverCarryTheBodyThroughThePlatform) {
    constexpr float kTick = 1.0f / 30.0f;
    const BounceRecord r = Run(18000, kTick);  // ten minutes at 30 ticks a second
    ASSERT_TRUE(player_->gameObject().ActiveSelf()) << "the body died";
    const float period = 2.0f * player_->vBounceVel / player_->vAcc;
    // Whole ticks stretch each flight a little, but not by a twentieth.
    EXPECT_GE(r.bounces, static_cast<int>(0.95f * 600.0f / period)) << "it keeps bouncing";
    // The fastest fall reaches the bounce speed plus one tick of gravity.
    const float frameTravel = (player_->vBounceVel + player_->vAcc * kTick) * kTick;
    EXPECT_GE(r.lowest, BlockTop() - BodyRadius() - frameTravel);
    ASSERT_FALSE(r.apexes.empty());
    const auto [lo, hi] = std::minmax_element(r.apexes.begin(), r.apexes.end());
    EXPECT_LE(*hi - *lo, frameTravel) << "apexes drift";
}

}  // namespace
