/*
 * Checks the embedded level files twice over, first as parsed data and then as levels built from
 * their templates in a running engine. The data tests compare block kinds, counts and heights
 * straight from the parsed lists. The built tests instantiate one level at a time under its own
 * host, then destroy that host and tick once before the next. Levels are numbered from 1 while the
 * parsed list is indexed from 0, so level n is entry n - 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/data/BuildingBlockId.h"
#include "game/data/EmbeddedLevels.h"
#include "game/data/Levels.h"

namespace {

using game::BuildingBlockId;
using game::LevelFile;

// The kinds are kept as plain ints because a block's id is compared and printed as a number.
constexpr int kStar = static_cast<int>(BuildingBlockId::Star);
constexpr int kWinRope = static_cast<int>(BuildingBlockId::RopeWin);
constexpr int kAzure = static_cast<int>(BuildingBlockId::BounceBlockAzure);
// Kinds are taken to run from 0 to 14 without a gap; a new kind needs this number raised to be
// covered.
constexpr int kKinds = 15;
// The walls' spikes begin a little further out; everything of a level stays inside this.
constexpr float kFieldHalfWidth = 4.0f;
// Limits for the result of HeightOf, in the units of the block positions.
constexpr float kMinHeight = 15.0f;
constexpr float kMaxHeight = 60.0f;

// The distance between the lowest and highest block positions, not counting the size of the
// blocks. The level must have at least one block, since both iterators are dereferenced; the
// caller asserts that first.
float HeightOf(const LevelFile& level) {
    const auto [low, high] = std::minmax_element(level.blocks.begin(), level.blocks.end(),
                                                 [](const auto& a, const auto& b) { return a.pos.y < b.pos.y; });
    return high->pos.y - low->pos.y;
}

std::string Name(int level) {
    return "level " + std::to_string(level);
}

TEST(LevelFiles, EveryLevelFileIsReadAndTheLevelsAreNumberedWithoutGaps) {
    int files = 0;
    for (const game::EmbeddedFile& f : game::EmbeddedLevelFiles()) {
        const std::string name(f.name);
        // Recorded traces are embedded next to the levels and are skipped here, as are names
        // shorter than 11 characters. What remains is counted as a level file and has to parse.
        if (name.size() < 11 || name.find(".trace.") != std::string::npos) continue;
        ++files;
        LevelFile level;
        std::string error;
        EXPECT_TRUE(game::ParseLevelFile(f.text, level, &error)) << name << ": " << error;
        EXPECT_FALSE(level.name.empty()) << name;
    }
    // Keeps the test from passing on an empty list, where the two equalities below would hold as 0
    // == 0.
    EXPECT_GE(files, 30);
    // A file that cannot be read, or a gap in the numbers, would leave levels out of the catalogue.
    EXPECT_EQ(game::NumberedLevels().NLevels(), files);
    EXPECT_EQ(static_cast<int>(game::NumberedLevelFiles().size()), files);
}

TEST(LevelFiles, EveryLevelHasThreeStarsAndOneWinRopeAtTheTopAndGrowsInHeight) {
    const auto& levels = game::NumberedLevelFiles();
    // Starts at zero so that the first level has nothing to beat. Equal heights in a row are
    // accepted, only a drop fails.
    float previousHeight = 0.0f;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(Name(static_cast<int>(i) + 1));
        const LevelFile& level = levels[i];
        ASSERT_FALSE(level.blocks.empty());
        const auto count = [&level](int kind) {
            return std::count_if(level.blocks.begin(), level.blocks.end(),
                                 [kind](const auto& b) { return b.id == kind; });
        };
        EXPECT_EQ(count(kStar), 3);
        // Fatal, unlike the star count, because the search below dereferences its result and
        // relies on a rope being there.
        ASSERT_EQ(count(kWinRope), 1);
        const auto rope =
            std::find_if(level.blocks.begin(), level.blocks.end(), [](const auto& b) { return b.id == kWinRope; });
        for (const auto& b : level.blocks)
            EXPECT_LE(b.pos.y, rope->pos.y) << "block of kind " << b.id << " above the win rope";
        const float height = HeightOf(level);
        EXPECT_GE(height, kMinHeight);
        EXPECT_LE(height, kMaxHeight);
        EXPECT_GE(height, previousHeight) << "a level is lower than the one before it";
        previousHeight = height;
    }
}

TEST(LevelFiles, EveryBlockKindIsPlayedByLevelFifteen) {
    const auto& levels = game::NumberedLevelFiles();
    // Fatal because the loop below indexes the first 15 entries without looking at the size again.
    ASSERT_GE(levels.size(), 15u);
    // A set holds each kind once however often it is placed, so the count checked below is either
    // 0 or 1.
    std::set<int> kinds;
    for (size_t i = 0; i < 15; ++i) {
        for (const auto& b : levels[i].blocks) kinds.insert(b.id);
    }
    for (int kind = 0; kind < kKinds; ++kind) EXPECT_EQ(kinds.count(kind), 1u) << "kind " << kind << " is never used";
}

/// Each level built from its template on its own, with time running, as the normal mode builds it.
class BuiltLevel : public ::testing::Test {
protected:
    engine::Engine engine;

    /// The level under a host of its own; a level without a template fails the test and is built empty.
    engine::GameObject& Build(int level) {
        // The host gives the level a parent, through which a test later removes everything that
        // was built.
        engine::GameObject& host = engine.CreateObject("Host");
        const engine::Template* prefab = game::NumberedLevels().GetLvlPrefab(level);
        // The failure is not fatal, as the method has to return a reference. The empty object lets
        // the test go on to its own checks.
        if (prefab == nullptr) {
            ADD_FAILURE() << "no template for level " << level;
            return engine.CreateObject("MissingLevel", &host.transform());
        }
        return engine.Instantiate(*prefab, &host.transform());
    }
};

TEST_F(BuiltLevel, TheBodyStartsOnAPlainWideBlockWithNothingBelowIt) {
    const auto& files = game::NumberedLevelFiles();
    for (int n = 1; n <= static_cast<int>(files.size()); ++n) {
        SCOPED_TRACE(Name(n));
        const LevelFile& file = files[static_cast<size_t>(n - 1)];
        const engine::GameObject& level = Build(n);
        // Fatal because the index i below is used for both the children and the file's blocks.
        ASSERT_EQ(level.Children().size(), file.blocks.size());  // one child per block, in file order
        // The start block as the normal mode picks it: the lowest direct child tagged "bounce".
        int start = -1;
        for (size_t i = 0; i < level.Children().size(); ++i) {
            const engine::GameObject& child = *level.Children()[i];
            if (!child.CompareTag("bounce")) continue;
            // Sets the child's built height against the file height of the best block so far. The
            // two are comparable because no tick has run since the build, so nothing has moved
            // yet. On equal heights the earlier block stays.
            if (start < 0 || child.transform().Position().y < file.blocks[static_cast<size_t>(start)].pos.y) {
                start = static_cast<int>(i);
            }
        }
        ASSERT_GE(start, 0) << "no block to start on";
        const auto& startBlock = file.blocks[static_cast<size_t>(start)];
        EXPECT_EQ(startBlock.id, kAzure) << "the start block is not a plain platform";
        // Looks at blocks of every kind, not just those tagged "bounce", so a star below the start
        // fails too.
        for (const auto& b : file.blocks) EXPECT_GE(b.pos.y, startBlock.pos.y) << "kind " << b.id << " below the start";
        ASSERT_NE(level.ParentObject(), nullptr);
        // Destroying the host takes the level along, so the level reference must not be used after
        // this. The tick gives the engine a frame to clear up before the next build.
        engine.Destroy(*level.ParentObject());
        engine.Tick();
    }
}

TEST_F(BuiltLevel, EverythingStaysInsideTheWallsWhileItMoves) {
    for (int n = 1; n <= game::NumberedLevels().NLevels(); ++n) {
        SCOPED_TRACE(Name(n));
        engine::GameObject& level = Build(n);
        float widest = 0.0f;
        // Eight seconds: longer than a turn of the slowest circle and many rope crossings.
        for (int frame = 0; frame < 480; ++frame) {
            engine.Tick();
            // The sprites are collected anew after each tick, so ones that come or go while the
            // level runs are handled.
            for (const engine::SpriteRenderer* r : level.GetComponentsInChildren<engine::SpriteRenderer>()) {
                const engine::Bounds b = r->WorldBounds();
                // Keeps the farthest reach to either side of x = 0: a sprite from -3.2 to 1.0
                // counts as 3.2.
                widest = std::max({widest, -b.Min().x, b.Max().x});
            }
        }
        // A level that shows no sprite would leave this at zero and slip under the limit below.
        EXPECT_GT(widest, 0.0f);
        EXPECT_LT(widest, kFieldHalfWidth);
        ASSERT_NE(level.ParentObject(), nullptr);
        engine.Destroy(*level.ParentObject());
        engine.Tick();
    }
}

}  // namespace
