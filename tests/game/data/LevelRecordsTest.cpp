/*
 * Checks the records kept for normal and custom levels: star results, sharing rules, copies,
 * upload text, the verified mark and the content hash. Tests built on the storage fixture start a
 * store, clear the log of writes after their setup, call one operation and then compare the record
 * in memory, the number of writes and the saved JSON text. The plain tests use records alone, and
 * the last one shows that the same operations work with no store present. What counts as a save is
 * part of the contract here: some operations write even when nothing changed, others only on an
 * improvement.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/Random.h"
#include "game/data/MyStorage.h"
#include "game/online/SharedLevelValidator.h"
#include "tests/game/data/StorageTestSupport.h"

namespace {

using game::BuildingBlockId;
using game::CustomLevelDataItem;
using game::MyStorage;
using storagetest::StorageFixture;

// The settings keys under which the two records are stored. The tests use them to count writes and
// to read the saved text back.
constexpr const char* kNormalKey = "KEY_NORMAL_LEVEL_DATA";
constexpr const char* kCustomKey = "KEY_CUSTOM_LEVEL_DATA";

/// A level made of blocks of these kinds, placed one above the other.
CustomLevelDataItem LevelOf(const std::vector<BuildingBlockId>& ids) {
    // Block number i stands at (0, i), so three kinds get the heights 0, 1 and 2 and no two blocks
    // share a place. The other members keep their defaults.
    CustomLevelDataItem level;
    for (size_t i = 0; i < ids.size(); ++i) level.listBlocks.push_back({ids[i], {0.0f, static_cast<float>(i)}});
    return level;
}

using LevelRecordsTest = StorageFixture;

TEST_F(LevelRecordsTest, SetLvlStarRaisesOrUnlocksAndAlwaysSaves) {
    struct Case {
        std::vector<int32_t> before;
        int lvlId;
        int star;
        std::vector<int32_t> after;
    };
    // Level n lives at index n - 1, and a result is appended only when n is the size plus one.
    // With one entry, level 2 is added, while level 3 would skip a place and level 0 has none.
    const Case cases[] = {
        {{3}, 2, 0, {3, 0}},     // unlocks the next level
        {{3, 0}, 1, 2, {3, 0}},  // a worse result keeps the best
        {{2}, 1, 3, {3}},        // a better one replaces it
        {{3}, 3, 1, {3}},        // beyond the next level: would leave a gap, so not stored
        {{3}, 0, 2, {3}},        // levels count from 1
    };
    MyStorage& storage = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "SetLvlStar(" << c.lvlId << ", " << c.star << ")");
        storage.NormalLevelData().listLevelStar = c.before;
        // Cleared after the list has been set by hand, so the single write counted below belongs
        // to the call alone. It is expected in every case, including those that leave the list as
        // it was.
        settings.writes.clear();
        storage.NormalLevelData().SetLvlStar(c.lvlId, c.star);
        EXPECT_EQ(storage.NormalLevelData().listLevelStar, c.after);
        EXPECT_EQ(settings.WritesTo(kNormalKey), 1);
        EXPECT_EQ(Text(kNormalKey), engine::ToJsonText(game::NormalLevelData{c.after}));
    }
}

TEST_F(LevelRecordsTest, GetLvlStarAndTotalStars) {
    // Level 2 is unlocked but has no stars, which gives 0. That differs from -1, the answer for a
    // level with no entry, whether the number is past the end or below 1.
    const game::NormalLevelData twoLevels{{3, 0}};
    EXPECT_EQ(twoLevels.GetLvlStar(1), 3);
    EXPECT_EQ(twoLevels.GetLvlStar(2), 0);
    EXPECT_EQ(twoLevels.GetLvlStar(3), -1);
    EXPECT_EQ(twoLevels.GetLvlStar(0), -1);
    EXPECT_EQ((game::NormalLevelData{{3, 2, 0}}.TotalStars()), 5);
    EXPECT_EQ(game::NormalLevelData{}.TotalStars(), 0);
    // A record changed in memory past the range still totals without overflow, each entry counting 0 to 3.
    EXPECT_EQ((game::NormalLevelData{{INT32_MAX, INT32_MAX, -7, 2}}.TotalStars()), 8);
    // Each entry is limited before it is added: the four above count as 3 + 3 + 0 + 2 = 8, and a
    // thousand huge ones give 3000.
    const game::NormalLevelData many{std::vector<int32_t>(1000, INT32_MAX)};
    EXPECT_EQ(many.TotalStars(), 3000);
}

TEST(LevelRecords, ShareEligibilityNeedsFiveBlocksAndAWinRope) {
    using enum BuildingBlockId;
    struct Case {
        std::vector<BuildingBlockId> ids;
        bool eligible;
    };
    // Both conditions are tried apart: four blocks with a rope, then five without one. Repeated
    // kinds count towards the five, so a level made mostly of ropes passes.
    const Case cases[] = {
        {{BounceBlockAzure, Star, Turret, RopeWin}, false},
        {{BounceBlockAzure, Star, Turret, FallBlock, BounceBlockGreen}, false},
        {{BounceBlockAzure, Star, Turret, FallBlock, RopeWin}, true},
        {{RopeWin, RopeWin, RopeWin, RopeWin, RopeWin, Star}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelOf(c.ids).IsEligibleShare(), c.eligible) << c.ids.size() << " blocks";
    }
}

TEST(LevelRecords, TotalStarsCountsStarBlocksWhateverWasCollected) {
    using enum BuildingBlockId;
    CustomLevelDataItem level = LevelOf({Star, BounceBlockAzure, Star, RopeWin, Star});
    // Set to a number other than the three star blocks, so a total taken from the collected count
    // would be noticed.
    level.collectedStars = 1;
    EXPECT_EQ(level.TotalStars(), 3);
    EXPECT_EQ(LevelOf({BounceBlockAzure, RopeWin}).TotalStars(), 0);
}

TEST_F(LevelRecordsTest, CollectedStarsRiseOnlyAndResetAlwaysWrites) {
    MyStorage& storage = Start();
    auto level = storage.CustomLevelData().AddALevel("Sky");
    level->SetCollectedStars(3);
    const std::string saved = Text(kCustomKey);
    settings.writes.clear();
    // An equal result is refused like a worse one, zero and negative values included, and a
    // refused result must not touch the store.
    for (const int notBetter : {2, 3, 0, -1}) {
        level->SetCollectedStars(notBetter);
        EXPECT_EQ(level->collectedStars, 3);
    }
    EXPECT_EQ(settings.TotalWrites(), 0);
    EXPECT_EQ(Text(kCustomKey), saved);

    // Unlike the setter, a reset saves each time: the second call changes nothing and still makes
    // the second write.
    level->ResetCollectedStars();
    level->ResetCollectedStars();
    EXPECT_EQ(level->collectedStars, 0);
    EXPECT_EQ(settings.WritesTo(kCustomKey), 2);
    EXPECT_NE(Text(kCustomKey).find(R"("collectedStars":0)"), std::string::npos);
}

TEST_F(LevelRecordsTest, LevelsAreFoundByIdentityNotByValue) {
    MyStorage& storage = Start();
    // The name has to be set first, because a new level takes its author from the store when it is
    // added.
    storage.SetUserName("Ann");
    game::CustomLevelData& custom = storage.CustomLevelData();
    auto first = custom.AddALevel("Same");
    auto second = custom.AddALevel("Same");
    EXPECT_EQ(second->author, "Ann");
    EXPECT_TRUE(second->uid.empty());
    ASSERT_FALSE(custom.listLevels.empty());
    EXPECT_EQ(custom.listLevels.back(), second);

    // DeleteLevel goes by the object it is given, not by its content. Both levels carry the same
    // name, so a comparison by value would have removed one of them for this copy.
    const CustomLevelDataItem lookalike = *second;  // equal in every member, but another object
    settings.writes.clear();
    custom.DeleteLevel(lookalike);
    EXPECT_EQ(custom.listLevels.size(), 2u);
    EXPECT_EQ(settings.WritesTo(kCustomKey), 1);  // saved even though nothing was removed

    custom.DeleteLevel(*second);
    ASSERT_EQ(custom.listLevels.size(), 1u);
    EXPECT_EQ(custom.listLevels[0], first);

    // A rename is saved at once, with no separate save call.
    first->ChangeLevelName("Renamed");
    EXPECT_NE(Text(kCustomKey).find(R"("name":"Renamed")"), std::string::npos);
}

TEST_F(LevelRecordsTest, CopiesOfASharedLevelAreSeparateLocalLevels) {
    MyStorage& storage = Start();
    storage.SetUserName("Ann");
    CustomLevelDataItem shared = LevelOf({BuildingBlockId::Star, BuildingBlockId::RopeWin});
    shared.uid = "-Nkey";
    shared.name = "Tower";
    shared.author = "Bob";
    shared.collectedStars = 2;
    // Kept to prove that neither making the model nor downloading twice alters the shared level.
    const CustomLevelDataItem before = shared;

    // The copy becomes a fresh local level: the uid and the collected stars are dropped and the
    // author becomes the current user, while the name and the blocks stay.
    const CustomLevelDataItem model = shared.ToDownloadedModel();
    EXPECT_TRUE(model.uid.empty());
    EXPECT_EQ(model.name, "Tower");
    EXPECT_EQ(model.author, "Ann");
    EXPECT_EQ(model.collectedStars, 0);
    EXPECT_EQ(model.listBlocks, shared.listBlocks);

    // Downloading the same level twice gives two entries; the second neither replaces the first
    // nor is refused.
    storage.CustomLevelData().DownloadLevel(shared);
    storage.CustomLevelData().DownloadLevel(shared);
    auto& levels = storage.CustomLevelData().listLevels;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_NE(levels[0], levels[1]);
    ASSERT_FALSE(levels[0]->listBlocks.empty());
    levels[0]->listBlocks[0].pos.y = 42.0f;  // moving a copied block moves nothing else
    EXPECT_EQ(levels[1]->listBlocks, before.listBlocks);
    EXPECT_EQ(shared.listBlocks, before.listBlocks);
    EXPECT_EQ(shared.uid, before.uid);
    EXPECT_EQ(shared.author, "Bob");
    EXPECT_EQ(shared.collectedStars, 2);
}

TEST(LevelRecords, TwoUploadTextsDifferOnlyInTheMagicNumber) {
    CustomLevelDataItem level;
    level.uid = "-Nkey";
    level.name = "Sky";
    level.author = "Guest";
    level.collectedStars = 3;
    level.listBlocks = {{BuildingBlockId::BounceBlockAzure, {0.0f, -4.0f}}};
    // A fixed seed makes the run repeatable. The two texts still draw one after the other from the
    // same generator, which is why their numbers differ.
    engine::Random::Global().Seed(7);
    const std::string a = level.ToJson();
    const std::string b = level.ToJson();
    // Fixes the order of the members and the way floats are written, with a decimal even for whole
    // numbers. Searching backwards from position 0 can match only at the start, so this is a test
    // of the beginning of the text.
    const std::string prefix = R"({"name":"Sky","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-4.0}}],"author":"Guest",)"
                               R"("magicNumber":)";
    ASSERT_EQ(a.rfind(prefix, 0), 0u) << a;
    ASSERT_EQ(b.rfind(prefix, 0), 0u) << b;
    auto ja = nlohmann::ordered_json::parse(a);
    auto jb = nlohmann::ordered_json::parse(b);
    // Read as 64 bits, so that a number outside the 32-bit range would fail the limits below
    // instead of being cut to fit them.
    const auto magicA = ja.at("magicNumber").get<int64_t>();
    const auto magicB = jb.at("magicNumber").get<int64_t>();
    EXPECT_NE(magicA, magicB);
    for (const int64_t magic : {magicA, magicB}) {
        EXPECT_GE(magic, 0);
        EXPECT_LT(magic, 2147483647);
    }
    ja.erase("magicNumber");
    jb.erase("magicNumber");
    EXPECT_EQ(ja, jb);
    // What remains is the name, the blocks and the author.
    EXPECT_EQ(ja.size(), 3u);  // neither the uid nor the collected stars are uploaded
}

TEST_F(LevelRecordsTest, SetListBlocksCopiesWorldPositionsInOrderAndSkipsGoneObjects) {
    MyStorage& storage = Start();
    auto level = storage.CustomLevelData().AddALevel("Sky");
    engine::GameObject& parent = engine.CreateObject("Blocks");
    // The offset shows whether world or local positions are stored: the low block at (-1.5, -4)
    // under (10, 100) must come out as (8.5, 96). The z values are dropped.
    parent.transform().SetPosition({10.0f, 100.0f, 0.0f});
    engine::GameObject& low = engine.CreateObject("Low", &parent.transform());
    low.transform().SetLocalPosition({-1.5f, -4.0f, 3.0f});
    engine::GameObject& gone = engine.CreateObject("Gone");
    engine::GameObject& high = engine.CreateObject("High");
    high.transform().SetPosition({0.0f, 6.5f, -1.0f});
    const std::vector<game::PlacedBlock> placed = {
        {BuildingBlockId::BounceBlockAzure, &low}, {BuildingBlockId::Star, &gone}, {BuildingBlockId::RopeWin, &high}};
    // The list was filled while the object still existed, so its entry now refers to something
    // gone and must be passed over without a gap or a default block.
    engine.Destroy(gone);
    engine.Tick();
    // An old block that must disappear, since the call replaces the list rather than adding to it.
    level->listBlocks = {{BuildingBlockId::Turret, {9.0f, 9.0f}}};
    settings.writes.clear();

    level->SetListBlocks(placed);
    const std::vector<game::CustomLevelBlockDataItem> expected = {{BuildingBlockId::BounceBlockAzure, {8.5f, 96.0f}},
                                                                  {BuildingBlockId::RopeWin, {0.0f, 6.5f}}};
    EXPECT_EQ(level->listBlocks, expected);
    EXPECT_EQ(settings.WritesTo(kCustomKey), 1);
    EXPECT_NE(Text(kCustomKey).find(R"({"id":14,"pos":{"x":0.0,"y":6.5}})"), std::string::npos);
}

TEST_F(LevelRecordsTest, TheVerifiedMarkIsStoredWithItsProofAndClearedByAChangeOfTheBlocks) {
    MyStorage& storage = Start();
    auto level = storage.CustomLevelData().AddALevel("Sky");
    engine::GameObject& block = engine.CreateObject("Block");
    block.transform().SetPosition({1.0f, 2.0f, 0.0f});
    // A level that may be shared: five blocks, one of them the win rope.
    std::vector<game::PlacedBlock> placed = {{BuildingBlockId::BounceBlockAzure, &block}};
    // Adds blocks at the heights 0, 3, 6 and 9, the last of them the win rope. With the first
    // block at (1, 2) that makes five.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& other = engine.CreateObject("Other");
        other.transform().SetPosition({0.0f, 3.0f * static_cast<float>(i), 0.0f});
        placed.push_back({i == 3 ? BuildingBlockId::RopeWin : BuildingBlockId::BounceBlockAzure, &other});
    }
    level->SetListBlocks(placed);
    EXPECT_EQ(Text(kCustomKey).find("verified"), std::string::npos);  // an unverified level is stored as before

    level->MarkVerified("PROOF");
    // Reads the saved text into a new record, so the mark is proved to be in the store and not
    // only in memory.
    game::CustomLevelData reread;
    ASSERT_TRUE(engine::TryFromJsonText(Text(kCustomKey), reread));
    ASSERT_EQ(reread.listLevels.size(), 1u);
    EXPECT_TRUE(reread.listLevels[0]->verified);
    EXPECT_EQ(reread.listLevels[0]->proof, "PROOF");

    // Shared, the level carries the mark and the proof; read back from the server, it keeps them.
    const std::string upload = level->ToJson();
    const auto uploaded = nlohmann::ordered_json::parse(upload);
    EXPECT_EQ(uploaded["verified"], true);
    EXPECT_EQ(uploaded["proof"], "PROOF");
    // An empty result means that the check has no objection to the upload.
    EXPECT_EQ(game::SharedLevelValidator::CheckUpload(uploaded), std::nullopt);
    std::vector<std::string> notes;
    const auto downloaded = game::SharedLevelValidator::Sanitise(upload, notes);
    ASSERT_TRUE(downloaded);
    EXPECT_TRUE(downloaded->verified);
    EXPECT_EQ(downloaded->proof, "PROOF");

    level->SetListBlocks(placed);  // the same blocks saved again: the proof still holds
    EXPECT_TRUE(level->verified);
    // Half a unit is enough to make the proof void. The mark and the proof are cleared together,
    // and both leave the stored text and the upload text.
    block.transform().SetPosition({1.0f, 2.5f, 0.0f});
    level->SetListBlocks(placed);
    EXPECT_FALSE(level->verified);
    EXPECT_EQ(level->proof, "");
    EXPECT_EQ(Text(kCustomKey).find("verified"), std::string::npos);
    EXPECT_EQ(level->ToJson().find("verified"), std::string::npos);  // sent as before the mark existed

    // A record of a game that had no mark yet reads as unverified.
    CustomLevelDataItem old;
    // The text lacks both members, and reading must still succeed and leave them at their
    // defaults.
    ASSERT_TRUE(
        engine::TryFromJsonText(R"({"uid":"","name":"Old","listBlocks":[],"author":"","collectedStars":2})", old));
    EXPECT_FALSE(old.verified);
    EXPECT_EQ(old.proof, "");
}

TEST(LevelRecords, TheContentHashFollowsTheBlocksNotTheName) {
    CustomLevelDataItem a = LevelOf({BuildingBlockId::BounceBlockAzure, BuildingBlockId::RopeWin});
    CustomLevelDataItem b = a;
    b.name = "Other";
    EXPECT_EQ(a.ContentHash(), b.ContentHash());
    // Moving one block by a quarter of a unit must change the hash.
    b.listBlocks[1].pos.x += 0.25f;
    EXPECT_NE(a.ContentHash(), b.ContentHash());
    // Starts again from an equal copy, so that the swapped order is the only difference left. The
    // same blocks in another order count as other content.
    b = a;
    std::swap(b.listBlocks[0], b.listBlocks[1]);
    EXPECT_NE(a.ContentHash(), b.ContentHash());
}

TEST(LevelRecords, WithoutAStoreOperationsOnlyChangeMemory) {
    // The condition for the whole test: no store may be alive here, for instance one left over
    // from another test.
    ASSERT_FALSE(MyStorage::Instance);
    game::NormalLevelData normal;
    // Level 1 is the next one for an empty list, so it is appended as in the stored case, only
    // without a write.
    normal.SetLvlStar(1, 2);
    EXPECT_EQ(normal.listLevelStar, std::vector<int32_t>{2});
    game::CustomLevelData custom;
    auto level = custom.AddALevel("Sky");
    EXPECT_EQ(level->author, "");  // no store, so no display name to write
    level->SetCollectedStars(2);
    EXPECT_EQ(level->collectedStars, 2);
    custom.DeleteLevel(*level);
    EXPECT_TRUE(custom.listLevels.empty());
}

}  // namespace
