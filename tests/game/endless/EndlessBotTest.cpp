#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Runners.h"
#include "engine/data/Random.h"
#include "game/content/base/Blocks.h"
#include "game/endless/EndlessBot.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/WallsManager.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/util/MyUtils.h"
#include "tests/support/GameFixture.h"

namespace {

using game::EndlessBot;

class EndlessBotPlay : public test::GameFixture {};

TEST_F(EndlessBotPlay, PlaysTwentyThousandFramesInsideTheRulesOnABoundedReusedCourse) {
    engine::Random::Global().Seed(5150);
    StartGame();
    ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
    game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);

    EndlessBot bot;
    bot.closeFullScreenAds = game::LocalAdNetwork::CloseShownFullScreen;
    std::map<const engine::Template*, size_t> peakInUse;
    size_t maxLive = 0;
    size_t instancesAtHalf = 0;
    size_t instancesAtEnd = 0;
    int layersInSecondHalf = 0;  // layers made after half-time, over all runs
    int lastLayers = 0;
    int aliveFrames = 0;
    constexpr int kFrames = 20000;
    for (int frame = 1; frame <= kFrames; ++frame) {
        bot.Step();
        engine_.Tick();
        const game::EndlessModeController* controller = EndlessBot::FindController();
        if (controller == nullptr || controller->Player() == nullptr) continue;
        const game::MyPlayer& body = *controller->Player();
        if (body.gameObject().ActiveInHierarchy()) {
            ++aliveFrames;
            ASSERT_NE(game::WallsManager::Instance.Get(), nullptr);
            const float field = game::MyUtils::WindowSizeInWorld().x / 2.0f - game::WallsManager::Instance->WallWidth();
            ASSERT_LT(std::fabs(body.transform().Position().x), field) << "frame " << frame;
        }
        const int layers = controller->NumSpawnedLayers();
        if (frame > kFrames / 2 && layers > lastLayers) layersInSecondHalf += layers - lastLayers;
        lastLayers = layers;
        maxLive = std::max(maxLive, controller->ListBlocks().size());
        ASSERT_LE(controller->ListBlocks().size(), 20u) << "frame " << frame;
        // Every kind's instances are no more than the most of it ever in use at once (plus the one
        // a frame may make before it hands back the block that left the view): blocks are reused.
        const game::ObjectPool& pool = *controller->poolBlocks;
        for (const game::ListBlockItem& item : game::PlayableBlocks().listBlocks) {
            const auto instances = pool.Instances(*item.block);
            const auto inUse = static_cast<size_t>(std::count_if(
                instances.begin(), instances.end(), [](const engine::GameObject* o) { return o->ActiveSelf(); }));
            size_t& peak = peakInUse[item.block];
            peak = std::max(peak, inUse);
            ASSERT_LE(instances.size(), peak + 1) << item.block->Name() << " at frame " << frame;
        }
        if (frame == kFrames / 2) instancesAtHalf = pool.InstanceCount();
        if (frame == kFrames) instancesAtEnd = pool.InstanceCount();
    }
    const EndlessBot::Stats& stats = bot.GetStats();
    EXPECT_GT(stats.runs, 1);
    EXPECT_GT(stats.bounces, 150);
    EXPECT_GT(stats.bestDistance, 50);
    EXPECT_GT(aliveFrames, kFrames / 2);
    EXPECT_GT(maxLive, 5u);
    // Warm by half-time: nine in ten of the blocks the second half places are reused ones (a new
    // one comes only when a kind reaches a new peak of blocks in view at once).
    ASSERT_GT(layersInSecondHalf, 100);
    EXPECT_LE((instancesAtEnd - instancesAtHalf) * 10, static_cast<size_t>(layersInSecondHalf))
        << instancesAtHalf << " -> " << instancesAtEnd << " over " << layersInSecondHalf << " layers";
}

// However a run goes, the body never keeps bouncing with no way up: the bot, which never gives
// up on purpose, always either climbs on or falls to its end. A fallen platform once left a gap
// of two or three layers that no bounce could climb, with nothing below to end the run.
TEST_F(EndlessBotPlay, ALongRunNeverBouncesForeverWithoutAWayUp) {
    engine::Random::Global().Seed(8);  // within 20,000 frames a platform falls away under a miss
    StartGame();
    ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
    game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);

    EndlessBot bot;
    bot.closeFullScreenAds = game::LocalAdNetwork::CloseShownFullScreen;
    constexpr int kFrames = 100000;     // nearly half an hour of play
    constexpr int kStuckFrames = 1800;  // half a minute alive without a new best height
    int sinceBest = 0;
    int longestWithoutBest = 0;
    int lastBest = INT_MIN;
    for (int frame = 1; frame <= kFrames; ++frame) {
        bot.Step();
        engine_.Tick();
        const game::EndlessModeController* controller = EndlessBot::FindController();
        const game::MyPlayer* body = controller ? controller->Player() : nullptr;
        if (body == nullptr || !body->gameObject().ActiveInHierarchy()) {
            sinceBest = 0;
            continue;
        }
        if (controller->PlayerDist() != lastBest) {
            lastBest = controller->PlayerDist();
            sinceBest = 0;
        } else {
            ++sinceBest;
        }
        longestWithoutBest = std::max(longestWithoutBest, sinceBest);
        ASSERT_LT(sinceBest, kStuckFrames) << "stuck at " << lastBest << " m at frame " << frame;
    }
    const EndlessBot::Stats& stats = bot.GetStats();
    EXPECT_GT(stats.runs, 5);
    EXPECT_GT(stats.bestDistance, 100);
    std::printf("longest alive without a new best: %d frames; %d runs, best %d m\n", longestWithoutBest, stats.runs,
                stats.bestDistance);
}

TEST_F(EndlessBotPlay, TheHeadlessBotRunPrintsOneLineOfFigures) {
    engine::Random::Global().Seed(9);
    StartGame();
    app::Options options;
    options.headless = true;
    options.endless = true;
    options.bot = true;
    options.frames = 3000;
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunHeadless(options, engine_), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    const auto line = nlohmann::json::parse(out);
    const char* keys[] = {"frames", "bestDistance", "bounces", "runs", "liveBlocks", "pooledInstances", "usPerFrame"};
    for (const char* key : keys) ASSERT_TRUE(line.contains(key)) << key;
    EXPECT_EQ(line.size(), std::size(keys));
    EXPECT_EQ(line["frames"], 3000);
    EXPECT_GE(line["runs"].get<int>(), 1);
    EXPECT_GT(line["bounces"].get<int>(), 10);
    EXPECT_GT(line["bestDistance"].get<int>(), 5);
    EXPECT_GT(line["liveBlocks"].get<int>(), 0);
    EXPECT_GE(line["pooledInstances"].get<int>(), line["liveBlocks"].get<int>());
    EXPECT_GT(line["usPerFrame"].get<double>(), 0.0);
}

}  // namespace
