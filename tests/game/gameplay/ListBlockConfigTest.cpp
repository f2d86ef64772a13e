/*
 * Checks that a block lookup goes by kind, with the order of the entries deciding between
 * duplicates.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "game/gameplay/ListBlockConfig.h"

namespace {

using engine::Template;
using game::BuildingBlockId;
using game::ListBlockConfig;

TEST(ListBlockConfigTest, FirstEntryOfAKindWinsAndAMissingKindIsNull) {
    const Template star{"Star", {}};
    const Template otherStar{"OtherStar", {}};
    const Template turret{"Turret", {}};
    // Star is listed twice and not first, so returning the first entry overall or the last match
    // would both fail.
    const ListBlockConfig config{
        {{BuildingBlockId::Turret, &turret}, {BuildingBlockId::Star, &star}, {BuildingBlockId::Star, &otherStar}}};
    EXPECT_EQ(config.GetBlock(BuildingBlockId::Star), &star);
    EXPECT_EQ(config.GetBlock(BuildingBlockId::Turret), &turret);
    EXPECT_EQ(config.GetBlock(BuildingBlockId::RopeWin), nullptr);
    EXPECT_EQ(ListBlockConfig{}.GetBlock(BuildingBlockId::BounceBlockAzure), nullptr);
}

}  // namespace
