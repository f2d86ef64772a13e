/*
 * Tests the rules by which an endless course chooses its blocks and places them, without playing a
 * course. The first two tests fill a catalogue by hand and check what Validate rejects and how
 * random picks and role queries read the entries. The other three check the placement arithmetic:
 * CutBand takes a band out of a horizontal range, and DrawX picks a position in a range or falls
 * back to a fixed point when the range is empty. Tests that draw at random seed the global
 * generator first, so their results repeat.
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

TEST(ListEndlessBlockConfigTest, ValidateNamesWhatARandomPickOrTheCourseWouldMiss) {
    game::ListBlockConfig blocks;
    // An empty template is enough: the kinds only need one to point to, and nothing here builds
    // it.
    const engine::Template t("T", [](engine::GameObject&) {});
    blocks.listBlocks = {{Id::BounceBlockAzure, &t}, {Id::BounceBlockGreen, &t}, {Id::DestroyBlockRect, &t}};
    // Lacks only the azure block, the kind a starting pick falls back to when no entry has that
    // role. The last case must therefore fail although the kinds it lists all have templates.
    game::ListBlockConfig noAzure;
    noAzure.listBlocks = {{Id::BounceBlockGreen, &t}, {Id::DestroyBlockRect, &t}};
    struct Case {
        const char* what;
        // The flags after each kind are, in order, base, starting, centre, down-destroy and
        // obstacle. A valid catalogue needs a base, a starting and an obstacle entry, and a single
        // entry may fill all three roles.
        std::vector<game::EndlessBlockItemConfig> entries;
        const game::ListBlockConfig* blocks;
        bool ok;
    };
    const Case cases[] = {
        {"complete",
         {{Id::BounceBlockGreen, true, true, false, false, false},
          {Id::DestroyBlockRect, false, false, false, true, true}},
         &blocks,
         true},
        {"one entry in every role", {{Id::BounceBlockAzure, true, true, false, false, true}}, &blocks, true},
        {"no starting",
         {{Id::BounceBlockGreen, true, false, false, false, false},
          {Id::DestroyBlockRect, false, false, false, true, true}},
         &blocks,
         false},
        {"no base",
         {{Id::BounceBlockGreen, false, true, false, false, false},
          {Id::DestroyBlockRect, false, false, false, true, true}},
         &blocks,
         false},
        {"no obstacle", {{Id::BounceBlockGreen, true, true, false, false, false}}, &blocks, false},
        {"empty", {}, &blocks, false},
        {"kind without template",
         {{Id::BounceBlockGreen, true, true, false, false, false}, {Id::Turret, false, false, false, true, true}},
         &blocks,
         false},
        {"catalogue without the basic block",
         {{Id::BounceBlockGreen, true, true, false, false, false},
          {Id::DestroyBlockRect, false, false, false, true, true}},
         &noAzure,
         false},
    };
    for (const Case& c : cases) {
        game::ListEndlessBlockConfig catalogue;
        catalogue.listBlocks = c.entries;
        // Validate returns an empty text for a usable catalogue and a message otherwise; the
        // wording is printed on failure but not tested.
        EXPECT_EQ(catalogue.Validate(*c.blocks).empty(), c.ok) << c.what << ": " << catalogue.Validate(*c.blocks);
    }
}

TEST(ListEndlessBlockConfigTest, PicksAreUniformOverMatchingEntriesAndRoleQueriesReadTheFirstEntry) {
    engine::Random::Global().Seed(7);
    game::ListEndlessBlockConfig catalogue;
    // Two of the three base entries are azure, so azure should come up in 2/3 of the draws:
    // entries are drawn, not kinds. The last green entry contradicts the first one, to show which
    // of them the role queries read.
    catalogue.listBlocks = {{Id::BounceBlockAzure, true, false, false, false, false},
                            {Id::BounceBlockGreen, true, false, true, false, false},
                            {Id::BounceBlockAzure, true, false, false, false, false},
                            {Id::DestroyBlockRect, false, false, false, true, true},
                            {Id::BounceBlockGreen, false, false, false, true, false}};
    std::map<Id, int> counts;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) ++counts[catalogue.RandomABaseBlock()];
    EXPECT_EQ(counts.size(), 2u);
    // The tolerance is about 5.5 standard deviations, as sqrt(2/9 / 30000) is about 0.0027.
    EXPECT_NEAR(counts[Id::BounceBlockAzure] / static_cast<double>(kDraws), 2.0 / 3.0, 0.015);  // listed twice
    for (int i = 0; i < 50; ++i) EXPECT_EQ(catalogue.RandomAnObstacleBlock(), Id::DestroyBlockRect);
    EXPECT_EQ(catalogue.RandomAStartingBlock(), Id::BounceBlockAzure);  // no starting entry: the safe kind
    EXPECT_TRUE(catalogue.IsCenterBlock(Id::BounceBlockGreen));
    EXPECT_FALSE(catalogue.IsDownDestroyBlock(Id::BounceBlockGreen));  // the first entry decides
    EXPECT_TRUE(catalogue.IsDownDestroyBlock(Id::DestroyBlockRect));
    // A kind that is not in the catalogue has no role, and asking for it is allowed.
    EXPECT_FALSE(catalogue.IsCenterBlock(Id::Turret));
}

TEST(EndlessPlacementTest, ABandIsCutOutOfTheRangeByWhereItLies) {
    struct Case {
        const char* what;
        float left, right;
        XRange expected;
    };
    const XRange range{-3.0f, 3.0f};
    // A band over one bound moves that bound to the band's other edge: -4 to -1 cuts the range -3
    // to 3 down to -1 to 3. A band that covers the whole range, starts at its right bound or
    // misses it leaves the range unchanged.
    const Case cases[] = {
        {"over the left bound", -4.0f, -1.0f, {-1.0f, 3.0f}},
        {"over the right bound", 1.0f, 4.0f, {-3.0f, 1.0f}},
        {"right end exactly on the right bound", 1.0f, 3.0f, {-3.0f, 1.0f}},
        {"covering the whole range", -4.0f, 4.0f, {-3.0f, 3.0f}},
        {"beyond the right bound", 3.0f, 5.0f, {-3.0f, 3.0f}},
        {"wholly left of the range", -6.0f, -3.5f, {-3.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        const XRange r = EndlessPlacement::CutBand(range, c.left, c.right);
        // Compared exactly, since each expected bound is one of the input values.
        EXPECT_EQ(r.minX, c.expected.minX) << c.what;
        EXPECT_EQ(r.maxX, c.expected.maxX) << c.what;
    }
}

TEST(EndlessPlacementTest, ABandStrictlyInsideKeepsEitherSideWithProbabilityOneHalf) {
    engine::Random::Global().Seed(11);
    int left = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        // The band leaves two pieces, -3 to -0.5 and 1 to 3, and one of them is returned. The
        // choice does not weigh their lengths, 2.5 against 2.
        const XRange r = EndlessPlacement::CutBand({-3.0f, 3.0f}, -0.5f, 1.0f);
        const bool keptLeft = r.minX == -3.0f && r.maxX == -0.5f;
        const bool keptRight = r.minX == 1.0f && r.maxX == 3.0f;
        ASSERT_TRUE(keptLeft || keptRight);
        left += keptLeft;
    }
    // Four standard deviations: sqrt(0.25 / 4000) is about 0.0079, so the share must lie within
    // about 0.032 of one half.
    EXPECT_NEAR(left / static_cast<double>(kDraws), 0.5, 4.0 * std::sqrt(0.25 / kDraws));
}

TEST(EndlessPlacementTest, DrawsStayInTheirRangeAndAnEmptyRangeFallsBackBetweenTheWalls) {
    engine::Random::Global().Seed(3);
    for (int i = 0; i < 200; ++i) {
        const float x = EndlessPlacement::DrawX({-1.0f, 2.0f}, {-3.0f, 3.0f});
        EXPECT_GE(x, -1.0f);
        EXPECT_LE(x, 2.0f);
    }
    // When the left end lies beyond the right, the middle is taken and clamped to the walls: 2.45
    // becomes 2.4, while -1.1 stays. If the walls themselves are crossed, as with 1 and -1, the
    // result is 0 and not the range's middle, 0.35.
    EXPECT_FLOAT_EQ(EndlessPlacement::DrawX({2.5f, 2.4f}, {-2.4f, 2.4f}), 2.4f);     // clamped to the wall side
    EXPECT_FLOAT_EQ(EndlessPlacement::DrawX({-1.0f, -1.2f}, {-3.0f, 3.0f}), -1.1f);  // between the walls already
    EXPECT_FLOAT_EQ(EndlessPlacement::DrawX({0.5f, 0.2f}, {1.0f, -1.0f}), 0.0f);     // wider than the field
    // Reversed bounds give their middle here too, with no walls to clamp it.
    EXPECT_FLOAT_EQ(EndlessPlacement::DrawBetween(3.0f, 2.0f), 2.5f);
    const float y = EndlessPlacement::DrawBetween(1.0f, 1.5f);
    EXPECT_GE(y, 1.0f);
    EXPECT_LE(y, 1.5f);
}

}  // namespace
