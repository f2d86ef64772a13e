/*
 * Supplies a fixed set of five ready-made shared levels, written out as block lists. Sample turns
 * one name and one list into a level record, and SampleSharedLevels gathers the records into a new
 * vector on each call, so a caller may change its copy freely. Nothing here checks a level: the
 * rules the lists follow hold only as long as the numbers below keep to them.
 */
#include "game/content/online/SampleSharedLevels.h"

#include <initializer_list>

namespace game {

namespace {

using Id = BuildingBlockId;

// Makes one level record from its literal parts. Fields not set here keep the values a new
// CustomLevelDataItem_Online has.
CustomLevelDataItem_Online Sample(const char* name, std::initializer_list<CustomLevelBlockDataItem> blocks) {
    CustomLevelDataItem_Online level;
    level.name = name;
    // The array behind an initializer_list lives only as long as the call that passes it, so the
    // blocks have to go into the level's own list before returning.
    level.listBlocks = blocks;
    // One author for every sample, so the levels can't be told apart by this field; the name does
    // that.
    level.author = "Upbounce";
    return level;
}

}  // namespace

// Each entry is a block kind and its x and y. The climb runs up the column x = 0 from y = -6, with
// at most 3 units from one block to the next, and the win rope hangs 3 above the highest block of
// that column: in "Green Wobble" the blocks rise by 2.8 to 5.2 and the rope is at 8.2. Keep these
// distances when moving a block, or the straight way up may break.
std::vector<CustomLevelDataItem_Online> SampleSharedLevels() {
    // Every level has three stars, and the kinds with Destroy in their name stay at least 2.2 to
    // either side of x = 0, which leaves the middle column free. BlockContentHash covers kind,
    // coordinates and order, so even swapping two entries gives a level another hash, while
    // changing its name does not.
    return {
        Sample("Sunny Steps", {{Id::BounceBlockAzure, {0.0f, -6.0f}},
                               {Id::BounceBlockAzure, {-1.6f, -6.0f}},
                               {Id::BounceBlockAzure, {1.6f, -6.0f}},
                               {Id::BounceBlockAzure, {0.0f, -3.0f}},
                               {Id::BounceBlockAzure, {0.0f, 0.0f}},
                               {Id::BounceBlockAzure, {0.0f, 3.0f}},
                               {Id::BounceBlockAzure, {0.0f, 6.0f}},
                               {Id::Star, {0.0f, -1.5f}},
                               {Id::Star, {1.8f, 1.5f}},
                               {Id::Star, {-1.8f, 4.5f}},
                               {Id::DestroyBlockCircle, {-2.6f, 0.5f}},
                               {Id::DestroyBlockCircle, {2.6f, 3.6f}},
                               {Id::RopeWin, {0.0f, 9.0f}}}),
        Sample("Green Wobble", {{Id::BounceBlockGreen, {0.0f, -6.0f}},
                                {Id::BounceBlockGreen, {0.0f, -3.2f}},
                                {Id::BounceBlockGreen, {0.0f, -0.4f}},
                                {Id::BounceBlockGreen, {0.0f, 2.4f}},
                                {Id::BounceBlockGreen, {0.0f, 5.2f}},
                                {Id::Star, {1.6f, -1.8f}},
                                {Id::Star, {-1.6f, 3.8f}},
                                {Id::Star, {0.0f, 6.8f}},
                                {Id::DestroyBlockRect, {2.6f, 0.8f}},
                                {Id::DestroyBlockRect, {-2.6f, -2.2f}},
                                {Id::RopeWin, {0.0f, 8.2f}}}),
        Sample("Falling Floors", {{Id::BounceBlockAzure, {0.0f, -6.0f}},
                                  {Id::FallBlock, {0.0f, -3.0f}},
                                  {Id::FallBlock, {0.0f, 0.0f}},
                                  {Id::FallBlock, {0.0f, 3.0f}},
                                  {Id::BounceBlockAzure, {0.0f, 6.0f}},
                                  {Id::Star, {-1.7f, -1.2f}},
                                  {Id::Star, {0.0f, 1.5f}},
                                  {Id::Star, {1.7f, 4.6f}},
                                  {Id::DestroyBlockRect, {-2.7f, 2.0f}},
                                  {Id::DestroyBlockRect, {2.7f, -1.0f}},
                                  {Id::RopeWin, {0.0f, 9.0f}}}),
        Sample("Mine Alley", {{Id::BounceBlockAzure, {0.0f, -6.0f}},
                              {Id::BounceBlockAzure, {0.0f, -3.0f}},
                              {Id::BounceBlockGreen, {0.0f, 0.0f}},
                              {Id::BounceBlockAzure, {0.0f, 3.0f}},
                              {Id::BounceBlockGreen, {0.0f, 6.0f}},
                              {Id::BounceBlockAzure, {0.0f, 9.0f}},
                              {Id::DestroyBlockCircle, {-2.2f, -4.5f}},
                              {Id::DestroyBlockCircle, {2.2f, -1.5f}},
                              {Id::DestroyBlockCircle, {-2.2f, 1.5f}},
                              {Id::DestroyBlockCircle, {2.2f, 4.5f}},
                              {Id::DestroyBlockCircle, {-2.2f, 7.5f}},
                              {Id::Star, {1.2f, -4.5f}},
                              {Id::Star, {-1.2f, 4.5f}},
                              {Id::Star, {0.0f, 10.5f}},
                              {Id::RopeWin, {0.0f, 12.0f}}}),
        Sample("Star Tower", {{Id::BounceBlockAzure, {0.0f, -6.0f}},
                              {Id::BounceBlockAzure, {-1.6f, -6.0f}},
                              {Id::BounceBlockAzure, {1.6f, -6.0f}},
                              {Id::BounceBlockAzure, {0.0f, -3.0f}},
                              {Id::BounceBlockAzure, {0.0f, 0.0f}},
                              {Id::BounceBlockGreen, {0.0f, 3.0f}},
                              {Id::BounceBlockAzure, {0.0f, 6.0f}},
                              {Id::BounceBlockAzure, {0.0f, 9.0f}},
                              {Id::BounceBlockGreen, {0.0f, 12.0f}},
                              {Id::Star, {-1.5f, -1.5f}},
                              {Id::Star, {1.5f, 4.5f}},
                              {Id::Star, {-1.5f, 10.5f}},
                              {Id::DestroyBlockRect, {2.7f, 1.5f}},
                              {Id::DestroyBlockRect, {-2.7f, 7.5f}},
                              {Id::RopeLineDestroyV, {2.6f, 11.0f}},
                              {Id::RopeWin, {0.0f, 15.0f}}}),
    };
}

}  // namespace game
