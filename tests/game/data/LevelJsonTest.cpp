/*
 * Pins the JSON text in which level records are stored and uploaded. Records built in memory are
 * written with engine::ToJsonText and compared with literal text, down to member order and number
 * format; other cases start from text and go through ReadAndWrite. Further cases cover lenient
 * reading (absent, null and unknown members) and strict reading, where wrongly typed text must
 * fail and leave the target as it was. kSkyLevel and SkyLevel() are the same level as text and as
 * an object, so an edit to one needs the same edit to the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelData.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/data/NormalLevelData.h"
#include "game/data/OnlineLevelData.h"

namespace {

using game::BuildingBlockId;
using game::CustomLevelDataItem;

// Block ids are written as numbers, 0 for BounceBlockAzure and 14 for RopeWin, and a whole
// coordinate keeps its decimal, as in -4.0.
constexpr const char* kSkyLevel =
    R"({"uid":"","name":"Sky","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-4.0}},{"id":14,"pos":{"x":0.0,"y":6.5}}],)"
    R"("author":"Guest","collectedStars":0})";

std::shared_ptr<CustomLevelDataItem> SkyLevel() {
    auto level = std::make_shared<CustomLevelDataItem>();
    level->name = "Sky";
    level->author = "Guest";
    level->listBlocks = {{BuildingBlockId::BounceBlockAzure, {0.0f, -4.0f}}, {BuildingBlockId::RopeWin, {0.0f, 6.5f}}};
    return level;
}

/// Reads text into a fresh record and writes it again: a lossless form gives the same text.
template <class Record>
std::string ReadAndWrite(const std::string& text) {
    // The record starts from its defaults, so a member absent from the text comes out with its
    // default value. The check is EXPECT because the ASSERT macros can't be used in a function
    // that returns a string.
    Record record;
    std::string error;
    EXPECT_TRUE(engine::TryFromJsonText(text, record, &error)) << text << ": " << error;
    return engine::ToJsonText(record);
}

TEST(LevelJson, RecordsAreWrittenInTheStoredFormsByteForByte) {
    EXPECT_EQ(engine::ToJsonText(game::NormalLevelData{{3, 2, 0}}), R"({"listLevelStar":[3,2,0]})");
    EXPECT_EQ(engine::ToJsonText(game::NormalLevelData{}), R"({"listLevelStar":[]})");

    game::CustomLevelData custom;
    EXPECT_EQ(engine::ToJsonText(custom), R"({"listLevels":[]})");
    custom.listLevels.push_back(SkyLevel());
    EXPECT_EQ(engine::ToJsonText(custom), std::string(R"({"listLevels":[)") + kSkyLevel + "]}");

    game::OnlineLevelData online;
    EXPECT_EQ(engine::ToJsonText(online), R"({"lastTimeDownload":"","listLevels":[],"listHiddenLevels":[]})");
    online.lastTimeDownload = "2024-01-15 12:00:00";
    online.listLevels.push_back(SkyLevel());
    online.listHiddenLevels = {"-Na", "-Nb"};
    (void)online.ListShowedLevels();  // the shown list is private and never written
    EXPECT_EQ(engine::ToJsonText(online), std::string(R"({"lastTimeDownload":"2024-01-15 12:00:00","listLevels":[)") +
                                              kSkyLevel + R"(],"listHiddenLevels":["-Na","-Nb"]})");

    const game::CustomLevelDataItem_Online uploaded{
        "Sky", {{BuildingBlockId::BounceBlockAzure, {0.0f, -4.0f}}}, "Guest", 1234567};
    EXPECT_EQ(
        engine::ToJsonText(uploaded),
        R"({"name":"Sky","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-4.0}}],"author":"Guest","magicNumber":1234567})");
}

TEST(LevelJson, WrittenTextsReadBackToTheSameMembers) {
    EXPECT_EQ(ReadAndWrite<game::NormalLevelData>(R"({"listLevelStar":[3,2,0]})"), R"({"listLevelStar":[3,2,0]})");
    // The second level carries the harder cases: non-ASCII letters and escaped quotes in a name, a
    // fraction that must be written as 0.1 and not as a longer double expansion, a tiny number
    // with an exponent, and the largest finite float.
    const std::string custom = std::string(R"({"listLevels":[)") + kSkyLevel + "," +
                               R"({"uid":"-Nkey","name":"Ünïcode \"q\"","listBlocks":[{"id":13,"pos":{"x":0.1,)"
                               R"("y":-1234.5677}},{"id":8,"pos":{"x":1e-07,"y":3.4028235e+38}}],"author":"Ann",)"
                               R"("collectedStars":2}]})";
    EXPECT_EQ(ReadAndWrite<game::CustomLevelData>(custom), custom);
    const std::string online = std::string(R"({"lastTimeDownload":"2024-01-15 12:00:00","listLevels":[)") + kSkyLevel +
                               R"(],"listHiddenLevels":["-Na"]})";
    EXPECT_EQ(ReadAndWrite<game::OnlineLevelData>(online), online);
    const std::string uploaded = R"({"name":"Sky","listBlocks":[],"author":"Guest","magicNumber":2147483646})";
    EXPECT_EQ(ReadAndWrite<game::CustomLevelDataItem_Online>(uploaded), uploaded);

    // A round trip alone would also pass if reading and writing mixed up members in the same way,
    // so parsed values are checked directly too.
    game::CustomLevelData read;
    ASSERT_TRUE(engine::TryFromJsonText(custom, read));
    ASSERT_EQ(read.listLevels.size(), 2u);
    const CustomLevelDataItem& second = *read.listLevels[1];
    EXPECT_EQ(second.uid, "-Nkey");
    EXPECT_EQ(second.collectedStars, 2);
    ASSERT_EQ(second.listBlocks.size(), 2u);
    EXPECT_EQ(second.listBlocks[0], (game::CustomLevelBlockDataItem{BuildingBlockId::Star, {0.1f, -1234.5677f}}));
    EXPECT_EQ(second.listBlocks[1].pos.y, 3.4028235e+38f);
}

TEST(LevelJson, EmptyObjectGivesDefaultsAndUnknownMembersAreIgnored) {
    EXPECT_EQ(ReadAndWrite<game::NormalLevelData>("{}"), R"({"listLevelStar":[]})");
    EXPECT_EQ(ReadAndWrite<game::CustomLevelData>("{}"), R"({"listLevels":[]})");
    EXPECT_EQ(ReadAndWrite<game::OnlineLevelData>("{}"),
              R"({"lastTimeDownload":"","listLevels":[],"listHiddenLevels":[]})");
    EXPECT_EQ(ReadAndWrite<CustomLevelDataItem>("{}"),
              R"({"uid":"","name":"","listBlocks":[],"author":"","collectedStars":0})");
    EXPECT_EQ(ReadAndWrite<game::CustomLevelDataItem_Online>("{}"),
              R"({"name":"","listBlocks":[],"author":"","magicNumber":0})");
    // The list keeps its length: {} and null each become a level with default members, while the
    // unknown version is dropped on writing.
    EXPECT_EQ(ReadAndWrite<game::CustomLevelData>(R"({"listLevels":[{},null],"version":3})"),
              R"({"listLevels":[{"uid":"","name":"","listBlocks":[],"author":"","collectedStars":0},)"
              R"({"uid":"","name":"","listBlocks":[],"author":"","collectedStars":0}]})");
}

TEST(LevelJson, UploadedFormReadsAsALevelWithoutUidOrStars) {
    // The integer 0 is accepted for a float coordinate and comes back as 0.0; magicNumber is no
    // member of this form and disappears.
    CustomLevelDataItem level;
    ASSERT_TRUE(engine::TryFromJsonText(
        R"({"name":"Sky","listBlocks":[{"id":14,"pos":{"x":0,"y":6.5}}],"author":"Bob","magicNumber":99})", level));
    EXPECT_EQ(engine::ToJsonText(level),
              R"({"uid":"","name":"Sky","listBlocks":[{"id":14,"pos":{"x":0.0,"y":6.5}}],"author":"Bob",)"
              R"("collectedStars":0})");
}

TEST(LevelJson, WronglyTypedTextIsRejectedAndHeldLevelsAreNeverChanged) {
    game::CustomLevelData custom;
    custom.listLevels.push_back(SkyLevel());
    // Sharing ownership keeps the first level object alive, so the pointer comparisons below can't
    // be fooled by a new object at a reused address.
    const std::shared_ptr<CustomLevelDataItem> held = custom.listLevels[0];
    // In turn: a number as a name, an object where the list belongs, a string as a coordinate, an
    // array as the root, and text cut short. The same record is reused, so each failure must leave
    // it whole for the next.
    for (const char* bad : {R"({"listLevels":[{"name":5}]})", R"({"listLevels":{}})",
                            R"({"listLevels":[{"listBlocks":[{"pos":{"x":"1"}}]}]})", R"([])", R"({"listLevels":[)"}) {
        EXPECT_FALSE(engine::TryFromJsonText(bad, custom)) << bad;
        ASSERT_EQ(custom.listLevels.size(), 1u);
        EXPECT_EQ(custom.listLevels[0], held) << bad;
    }
    ASSERT_TRUE(engine::TryFromJsonText(R"({"listLevels":[{"name":"Other"}]})", custom));
    ASSERT_EQ(custom.listLevels.size(), 1u);
    EXPECT_NE(custom.listLevels[0], held);  // a read makes new level objects
    EXPECT_EQ(held->name, "Sky");
    EXPECT_EQ(custom.listLevels[0]->name, "Other");
}

}  // namespace
