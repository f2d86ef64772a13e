/*
 * Checks the course laid out for an endless run: which kinds stand on which layer, how far apart
 * they are, how often obstacles come, and when blocks return to the pool. A test first gives the
 * scene its distances, rates, block sizes and catalogue entries, and only then calls Start(),
 * which hands over the controller it questions. Tests that need several runs put the camera back
 * to 0, call StartGame() and climb again on the same controller. Blocks drop off the list once
 * they are below the view, so checks on a whole course gather positions during the climb. Where a
 * check depends on chance, a count afterwards proves that the case came up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/data/Random.h"
#include "game/endless/EndlessPlacement.h"
#include "tests/game/endless/EndlessTestScene.h"

namespace {

using endlesstest::EndlessScene;
using endlesstest::kBase;
using endlesstest::kCenter;
using endlesstest::kHazard;
using endlesstest::kStart;
using endlesstest::Roles;
using game::BuildingBlockId;
using game::EndlessPlacement;
using game::XRange;
using Id = BuildingBlockId;

class EndlessGenerator : public ::testing::Test {
protected:
    // The generator is global and outlives a test, so it is seeded again before each one.
    // Otherwise the draws, and with them the counts expected below, would depend on which tests
    // ran earlier.
    void SetUp() override { engine::Random::Global().Seed(20260101); }
    EndlessScene scene;

    /// A base block as it was placed.
    struct Placed {
        Id id;
        engine::Vector3 position;
    };
    /// Climbs the camera in small steps and records every layer's base kind and position as made
    /// (a pooled block is placed again for a later layer once it has left the view).
    std::map<int, Placed> ClimbAndRecord(float toY, float step = 0.5f) {
        std::map<int, Placed> seen;
        const auto record = [&] {
            for (const auto& entry : scene.controller->ListBlocks()) {
                // emplace leaves an existing key alone, so a layer keeps the position it had when
                // first seen, even if its block moves later. Obstacles carry the number of the
                // layer they belong to and would take the base block's place in the map, so they
                // are left out.
                if (!entry.isObstacle) seen.emplace(entry.layer, Placed{entry.id, EndlessScene::PositionOf(entry)});
            }
        };
        // Catches the layers that exist before the camera is moved at all.
        record();
        for (float y = 0.0f; y <= toY; y += step) {
            scene.ClimbTo(y);
            record();
        }
        return seen;
    }
};

TEST_F(EndlessGenerator, FirstTwoLayersUseStartingKindsAndLaterOnesBaseKinds) {
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.45f});
    scene.AddBlock(Id::BounceBlockGreen, {1.2f, 0.45f});
    scene.AddBlock(Id::DestroyBlockRect, {1.6f, 0.45f});
    scene.AddEntry(Id::BounceBlockAzure, kStart);
    // Each kind has one role here, so the id alone tells which role a layer was filled from.
    scene.AddEntry(Id::BounceBlockGreen, kBase);
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    for (int run = 0; run < 4; ++run) {
        // The previous run left the camera at 40, while the next recording climbs from 0 again.
        // Repeating the run also shows that the layer count restarts, since layers 0 and 1 must
        // hold the starting kind each time.
        scene.SetCameraY(0.0f);
        controller.StartGame();
        const auto seen = ClimbAndRecord(40.0f);
        // Without this, a course that stopped early would pass the loop below with hardly anything
        // checked.
        ASSERT_GT(seen.size(), 20u);
        for (const auto& [layer, entry] : seen) {
            EXPECT_EQ(entry.id, layer <= 1 ? Id::BounceBlockAzure : Id::BounceBlockGreen) << "layer " << layer;
        }
    }
}

TEST_F(EndlessGenerator, BaseCentresLieExactlyAtTheLayerHeightsWhateverTheirSize) {
    scene.blocksDistance = {3.0f, 2.6f};
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.3f});
    // Nearly six times as tall as the other kind, so placing blocks by their top or bottom edge
    // instead of their centre would show as a clear offset.
    scene.AddBlock(Id::BounceBlockGreen, {1.2f, 1.7f});
    scene.AddBlock(Id::DestroyBlockRect, {1.0f, 0.4f});
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::BounceBlockGreen, {.base = true, .starting = true});
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    scene.obstacleRateMaxPercent = 99.9f;
    ASSERT_NE(scene.Start(), nullptr);
    const auto seen = ClimbAndRecord(60.0f);
    // With the camera at 60 the view's top edge is at 68, which takes in layers 0 to 26 (26 * 2.6
    // = 67.6), 27 in all.
    ASSERT_GT(seen.size(), 25u);
    std::set<Id> kinds;
    for (const auto& [layer, entry] : seen) {
        kinds.insert(entry.id);
        // Compared without tolerance: the height has to be the product of step and layer number.
        // Adding 2.6 once per layer would gather rounding errors and fail on higher layers.
        EXPECT_EQ(entry.position.y, 2.6f * static_cast<float>(layer)) << "layer " << layer;
    }
    EXPECT_EQ(kinds.size(), 2u);  // both heights were tried
}

TEST_F(EndlessGenerator, CentreKindsStandAtZeroAndOtherBaseBlocksStepAtMostTheLimit) {
    // The first number limits the sideways step between neighbouring base blocks, the second is
    // the height of a layer.
    scene.blocksDistance = {1.0f, 2.0f};
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.45f});
    scene.AddBlock(Id::BounceBlockGreen, {0.6f, 0.45f});
    scene.AddBlock(Id::RopeCircleBounce_1, {2.6f, 2.6f});
    scene.AddBlock(Id::DestroyBlockRect, {1.0f, 0.4f});
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::BounceBlockGreen, kBase);
    scene.AddEntry(Id::BounceBlockGreen, kBase);
    scene.AddEntry(Id::BounceBlockGreen, kBase);
    scene.AddEntry(Id::RopeCircleBounce_1, kCenter);
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    int centres = 0;
    int farFirstBlocks = 0;
    float farthestFromPrevious = 0.0f;
    for (int run = 0; run < 6; ++run) {
        scene.SetCameraY(0.0f);
        controller.StartGame();
        const auto seen = ClimbAndRecord(80.0f);
        for (const auto& [layer, entry] : seen) {
            const float x = entry.position.x;
            // Half of the widths registered above: 0.6, 2.6 and 1.6.
            const float halfWidth =
                entry.id == Id::BounceBlockGreen ? 0.3f : (entry.id == Id::RopeCircleBounce_1 ? 1.3f : 0.8f);
            EXPECT_LE(std::fabs(x), EndlessScene::kViewWidth / 2.0f - halfWidth + 1e-4f) << "layer " << layer;
            if (entry.id == Id::RopeCircleBounce_1) {
                ++centres;
                EXPECT_EQ(x, 0.0f) << "layer " << layer;
                // A centre block goes to 0 wherever the block below it stands, so the step limit
                // does not apply to it. The block after it is still measured against it and must
                // lie within 1.0 of the middle.
                continue;
            }
            // Layer 0 has no block below it to measure from, so it is only counted when it lies
            // more than twice the step limit from the middle.
            if (layer == 0) {
                if (std::fabs(x) > 2.0f) ++farFirstBlocks;
                continue;
            }
            const auto prev = seen.find(layer - 1);
            // A missing predecessor means that the recording has a gap, and the step could not be
            // measured.
            ASSERT_NE(prev, seen.end());
            const float step = std::fabs(x - prev->second.position.x);
            farthestFromPrevious = std::fmax(farthestFromPrevious, step);
            EXPECT_LE(step, 1.0f + 1e-4f) << "layer " << layer;
        }
    }
    EXPECT_GT(centres, 10);
    EXPECT_GT(farthestFromPrevious, 0.9f);  // the limit is reached, not just respected
    EXPECT_GT(farFirstBlocks, 0);           // the first block of a run is not held near the middle
}

TEST_F(EndlessGenerator, ObstacleChanceRisesOverTheLayersOnTheScaleOf99Point9) {
    scene.blocksDistance = {3.0f, 1.0f};  // short layers: layer 11 is reached with the camera at 3
    scene.obstacleRateMaxPercent = 50.0f;
    scene.obstacleRateMaxLayers = 10.0f;
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.2f});
    scene.AddBlock(Id::DestroyBlockRect, {1.0f, 0.2f});
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    constexpr int kRuns = 4000;
    int at0 = 0, at5 = 0, at10 = 0;
    for (int run = 0; run < kRuns; ++run) {
        scene.SetCameraY(0.0f);
        controller.StartGame();
        // The view now spans -5 to 11, so layer 0 has not left it and layer 10 is already made. A
        // null obstacle on layers 0, 5 or 10 therefore means that none was drawn.
        scene.ClimbTo(3.0f);
        ASSERT_GT(controller.NumSpawnedLayers(), 10);
        at0 += scene.Obstacle(0) != nullptr;
        at5 += scene.Obstacle(5) != nullptr;
        at10 += scene.Obstacle(10) != nullptr;
    }
    EXPECT_EQ(at0, 0);
    // Four standard deviations of a binomial sample of kRuns.
    const auto expectNear = [](int hits, double p) {
        // For p near 0.25 this allows about 0.027 either way, for p near 0.5 about 0.032. Fewer
        // runs would widen the band and let a wrong scale through more easily.
        const double tolerance = 4.0 * std::sqrt(p * (1.0 - p) / kRuns);
        EXPECT_NEAR(static_cast<double>(hits) / kRuns, p, tolerance);
    };
    // The rate grows in a straight line to 50 at layer 10, so layer 5 has 25. Divided by 99.9 that
    // is a chance of about 0.2503, and layer 10 gets about 0.5005.
    expectNear(at5, 25.0 / 99.9);
    expectNear(at10, 50.0 / 99.9);
}

TEST_F(EndlessGenerator, AChanceOf99Point9GivesEveryLayerButTheFirstAnObstacleBetweenItsNeighbours) {
    scene.blocksDistance = {3.0f, 2.5f};
    scene.obstacleRateMaxPercent = 99.9f;
    // The full rate is reached at layer 1, where 99.9 on a scale of 99.9 is certainty. Layer 0
    // still has a rate of 0.
    scene.obstacleRateMaxLayers = 1.0f;
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.5f});
    scene.AddBlock(Id::DestroyBlockCircle, {0.8f, 0.8f});
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::DestroyBlockCircle, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    for (int run = 0; run < 20; ++run) {
        scene.SetCameraY(0.0f);
        controller.StartGame();
        // The view's bottom is at -2, so no layer has gone back to the pool yet and each one up to
        // the last spawned can be asked for its obstacle.
        scene.ClimbTo(6.0f);
        EXPECT_EQ(scene.Obstacle(0), nullptr);
        for (int layer = 1; layer < controller.NumSpawnedLayers(); ++layer) {
            const auto* obstacle = scene.Obstacle(layer);
            ASSERT_NE(obstacle, nullptr) << "layer " << layer;
            // Wholly between the top of a basic block here and the bottom of one on the next layer.
            const float y = EndlessScene::PositionOf(*obstacle).y;
            // 0.25 is half the basic block's height and 0.4 half the obstacle's. On layer 1 the
            // obstacle's centre must thus lie between 3.15 and 4.35.
            EXPECT_GE(y, 2.5f * layer + 0.25f + 0.4f - 1e-4f);
            EXPECT_LE(y, 2.5f * layer + 2.5f - 0.25f - 0.4f + 1e-4f);
        }
    }
}

TEST_F(EndlessGenerator, DownDestroyObstaclesKeepTheirWholeWidthOutOfTheColumnAboveTheirBaseBlock) {
    scene.blocksDistance = {2.5f, 2.5f};
    scene.obstacleRateMaxPercent = 99.9f;
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.45f});
    scene.AddBlock(Id::DestroyBlockCircle, {0.8f, 0.8f});
    scene.AddBlock(Id::RopeLineDestroyH, {7.0f, 0.3f});  // too wide to keep clear: may stand anywhere
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::DestroyBlockCircle, kHazard);
    scene.AddEntry(Id::RopeLineDestroyH, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    int checked = 0;
    int overWide = 0;
    for (int run = 0; run < 10; ++run) {
        scene.SetCameraY(0.0f);
        controller.StartGame();
        // Moves up one layer at a time, so an obstacle is looked at repeatedly while it stays in
        // view. The two counters count these sightings, not separate obstacles.
        for (float y = 0.0f; y < 60.0f; y += 2.5f) {
            scene.ClimbTo(y);
            for (int layer = 1; layer < controller.NumSpawnedLayers(); ++layer) {
                const auto* obstacle = scene.Obstacle(layer);
                const auto* base = scene.Base(layer);
                // The loop starts from layer 1 at every height, so it also asks for layers that
                // have already left the view and have no blocks any more.
                if (!obstacle || !base) continue;
                const float bx = EndlessScene::PositionOf(*base).x;
                const float x = EndlessScene::PositionOf(*obstacle).x;
                if (obstacle->id == Id::RopeLineDestroyH) {
                    ++overWide;
                    EXPECT_NEAR(x, 0.0f, 1.0f) << "a 7-wide block only fits near the middle";
                    continue;
                }
                ++checked;
                const float clear = 0.8f + 0.4f;  // half the basic block plus half the obstacle
                EXPECT_GE(std::fabs(x - bx), clear - 1e-4f) << "layer " << layer << " base at " << bx;
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(overWide, 10);
}

TEST_F(EndlessGenerator, AWideBlockAfterANarrowOneAtTheWallStillStaysBetweenTheWalls) {
    // A step limit of 0.1 between a 0.2-wide block near a wall and a 6-wide one leaves no range.
    scene.blocksDistance = {0.1f, 2.0f};
    scene.AddBlock(Id::BounceBlockAzure, {0.2f, 0.45f});
    scene.AddBlock(Id::BounceBlockGreen, {6.0f, 0.45f});
    scene.AddBlock(Id::DestroyBlockRect, {1.0f, 0.4f});
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::BounceBlockGreen, kBase);
    scene.AddEntry(Id::BounceBlockAzure, kBase);
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    int wideAfterFarNarrow = 0;
    for (int run = 0; run < 40; ++run) {
        scene.SetCameraY(0.0f);
        controller.StartGame();
        const auto seen = ClimbAndRecord(30.0f, 1.0f);
        for (const auto& [layer, entry] : seen) {
            const float x = entry.position.x;
            const float halfWidth = entry.id == Id::BounceBlockGreen ? 3.0f : 0.1f;
            // Only the walls are checked here, not the step: where the two rules clash, the step
            // limit has to give way.
            EXPECT_LE(std::fabs(x), EndlessScene::kViewWidth / 2.0f - halfWidth + 1e-4f) << "layer " << layer;
            const auto prev = seen.find(layer - 1);
            // Counts wide blocks that follow a narrow one standing far out, the pairing in which
            // the clash can occur. Layer 0 looks for layer -1, finds nothing and is passed over.
            if (entry.id == Id::BounceBlockGreen && prev != seen.end() && std::fabs(prev->second.position.x) > 1.6f) {
                ++wideAfterFarNarrow;
            }
        }
    }
    EXPECT_GT(wideAfterFarNarrow, 0);  // the case did arise
}

TEST_F(EndlessGenerator, ABlockGoesBackToThePoolOnlyOnceItsTopIsStrictlyBelowTheView) {
    scene.blocksDistance = {3.0f, 2.0f};
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.5f});
    scene.AddBlock(Id::DestroyBlockRect, {1.0f, 0.4f});
    scene.AddEntry(Id::BounceBlockAzure, {.base = true, .starting = true});
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    const auto* layer1 = scene.Base(1);
    ASSERT_NE(layer1, nullptr);
    // Held by a reference of its own, because the list entry is gone once the block is given back
    // and the object must still be asked whether it is active.
    const engine::Ref<engine::GameObject> block = layer1->block;
    // Layer 1's top is at 2.25: exactly on the bottom edge with the camera at 10.25.
    scene.ClimbTo(10.25f);
    ASSERT_NE(scene.Base(1), nullptr);
    EXPECT_TRUE(block->ActiveSelf());
    EXPECT_EQ(scene.Base(0), nullptr);
    // The view's bottom is now at 2.2505, just 0.0005 above the block's top.
    scene.ClimbTo(10.2505f);
    EXPECT_EQ(scene.Base(1), nullptr);
    EXPECT_FALSE(block->ActiveSelf());
    ASSERT_FALSE(scene.controller->ListBlocks().empty());
    EXPECT_EQ(scene.controller->ListBlocks().front().layer, 2);
}

TEST_F(EndlessGenerator, AFallenFallBlockComesBackToItsRestingPlaceAndCountsThere) {
    scene.blocksDistance = {3.0f, 2.0f};
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.5f});
    scene.AddBlock(Id::FallBlock, {1.6f, 0.5f}, true);
    scene.AddBlock(Id::DestroyBlockRect, {1.0f, 0.4f});
    scene.AddEntry(Id::BounceBlockAzure, kStart);
    scene.AddEntry(Id::FallBlock, kBase);
    scene.AddEntry(Id::DestroyBlockRect, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    scene.ClimbTo(4.0f);  // view bottom at -4
    const auto* layer2 = scene.Base(2);
    ASSERT_NE(layer2, nullptr);
    // Only the fall block may stand above the two starting layers, so layer 2 is sure to hold one.
    ASSERT_EQ(layer2->id, Id::FallBlock);
    const engine::Ref<engine::GameObject> block = layer2->block;
    ASSERT_TRUE(block);
    const engine::Vector3 rest = block->transform().Position();
    auto* fall = block->GetComponent<game::BlockFall>();
    ASSERT_NE(fall, nullptr);
    fall->OnHitPlayer();
    // It falls out of the view, then stands at its resting place again: a body that missed the
    // layer above has its way up back (a fallen platform left a gap no bounce could climb).
    float lowest = rest.y;
    // The tick limit keeps a block that never comes back from hanging the test; the check on
    // IsFalling() below then fails instead.
    for (int i = 0; i < 120 && fall->IsFalling(); ++i) {
        scene.engine.Tick();
        lowest = std::min(lowest, block->transform().Position().y);
    }
    // 0.25 is half the block's height, so this asks for its top, not its centre, to have passed
    // the view's bottom.
    EXPECT_LT(lowest + 0.25f, -4.0f) << "it left the view first";
    EXPECT_FALSE(fall->IsFalling());
    EXPECT_EQ(block->transform().Position(), rest);
    EXPECT_NE(scene.Base(2), nullptr);
    EXPECT_TRUE(block->ActiveSelf());
    scene.ClimbTo(12.0f);  // bottom at 4: the resting place's top (4.25) is still in view
    EXPECT_NE(scene.Base(2), nullptr);
    // The view's bottom is at 4.3, past the resting top of 4.25. The earlier fall below the view
    // did not count as leaving it.
    scene.ClimbTo(12.3f);
    EXPECT_EQ(scene.Base(2), nullptr);
    EXPECT_FALSE(block->ActiveSelf());
}

TEST_F(EndlessGenerator, SteadyClimbingReusesPooledBlocksAndCreatesNoObjects) {
    // One base and one obstacle on every layer: the number in use at once peaks within the
    // first view, so any object made later is a block not taken back from the pool.
    scene.blocksDistance = {2.5f, 2.5f};
    scene.obstacleRateMaxPercent = 99.9f;
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.45f});
    scene.AddBlock(Id::FallBlock, {1.6f, 0.45f}, true);
    scene.AddBlock(Id::DestroyBlockCircle, {0.8f, 0.8f});
    scene.AddEntry(Id::BounceBlockAzure, kStart);
    scene.AddEntry(Id::FallBlock, kBase);
    scene.AddEntry(Id::DestroyBlockCircle, kHazard);
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    float y = 0.0f;
    // Warms up the pool; the loop after the counts carries on from the same y, without a restart.
    for (; y < 40.0f; y += 0.25f) scene.ClimbTo(y);
    const size_t instances = controller.poolBlocks->InstanceCount();
    const size_t objects = scene.ObjectCount();
    // Seven layers with a base and an obstacle each make 14 blocks, and two more layers are
    // allowed for those made ahead or not yet given back.
    ASSERT_LE(instances, 2u * 9u);  // a view holds about seven layers
    // Goes on for more than 580 further layers, so even a rare failure to reuse a block would
    // raise the count.
    for (; y < 1500.0f; y += 0.25f) {
        scene.ClimbTo(y);
        ASSERT_EQ(controller.poolBlocks->InstanceCount(), instances) << "at " << y;
        ASSERT_EQ(scene.ObjectCount(), objects) << "at " << y;
    }
    scene.SetCameraY(0.0f);
    controller.StartGame();  // a new run reuses them too
    scene.engine.Tick();
    EXPECT_EQ(controller.poolBlocks->InstanceCount(), instances);
    EXPECT_EQ(scene.ObjectCount(), objects);
}

// ---------------------------------------------------------------- the catalogue

TEST_F(EndlessGenerator, AFaultyCatalogueIsReportedAndTheCourseIsMadeOfTheBasicBlock) {
    // Has a size but no catalogue entry, so it can appear on the course only as the fallback.
    scene.AddBlock(Id::BounceBlockAzure, {1.6f, 0.45f});
    scene.AddBlock(Id::BounceBlockGreen, {1.2f, 0.45f});
    scene.AddEntry(Id::BounceBlockGreen, kBase);  // nothing may start a run, nothing is an obstacle
    scene.obstacleRateMaxPercent = 99.9f;
    ASSERT_NE(scene.Start(), nullptr);
    auto& controller = *scene.controller;
    EXPECT_FALSE(controller.CatalogueError().empty());
    scene.ClimbTo(20.0f);
    ASSERT_GT(controller.ListBlocks().size(), 5u);
    // The list holds obstacles as well as base blocks, so this also rules out an obstacle of
    // another kind despite the rate of 99.9.
    for (const auto& entry : controller.ListBlocks()) EXPECT_EQ(entry.id, Id::BounceBlockAzure);
}

// ---------------------------------------------------------------- placement cases

}  // namespace
