// The subcommands of levelshare-server that work on its store: export, import and remove of shared levels.

#include <gtest/gtest.h>

#include <fstream>

#include "db/DbValue.h"
#include "server/StoreCommands.h"
#include "server/StorePool.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;
using levelshare::StoreCommands;

// value() throws when the text does not parse, so a broken test level shows up here and not as a
// puzzling result of a command.
DbJson Level(const std::string& name, int magicNumber) {
    std::string error;
    return engine::db::ParseDbJson(test::LevelJson(name, 4, magicNumber), error).value();
}

class StoreCommandsTest : public testing::Test {
protected:
    std::unique_ptr<levelshare::StorePool> Open(const std::string& name) {
        std::string error;
        auto pool = levelshare::StorePool::Open((folder_.Path() / name).string(), 1, error);
        EXPECT_TRUE(pool) << error;
        return pool;
    }
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = (folder_.Path() / name).string();
        // The stream is a temporary that is closed at the end of this statement, so the text is
        // completely written before a command opens the path.
        std::ofstream(path) << text;
        return path;
    }
    // Reads the levels straight from the store, without the commands under test, so that a
    // comparison does not depend on them.
    static DbJson Levels(levelshare::StorePool& pool) {
        return pool.Acquire()->Read(engine::db::DbPath::Parse("custom-levels").value());
    }
    static DbJson ReadFile(const std::string& path) {
        std::ifstream in(path);
        return DbJson::parse(in);
    }

    test::TempFolder folder_;
};

TEST_F(StoreCommandsTest, ExportThenImportCarriesTheLevelsToAnotherStore) {
    auto from = Open("from.sqlite");
    const std::string empty = (folder_.Path() / "empty.json").string();
    EXPECT_EQ(StoreCommands::Export(*from->Acquire(), empty), "exported 0 levels to " + empty);
    // An empty store exports as an empty JSON object, not as null and not as a missing file.
    EXPECT_EQ(ReadFile(empty), DbJson::object());

    // The third value lies outside custom-levels and must not reach the exported file.
    from->Acquire()->Write({{engine::db::DbPath::Parse("custom-levels/a1").value(), Level("First", 4)},
                            {engine::db::DbPath::Parse("custom-levels/b2").value(), Level("Second", 9)},
                            {engine::db::DbPath::Parse("settings/x").value(), DbJson(1)}});
    const std::string file = (folder_.Path() / "levels.json").string();
    EXPECT_EQ(StoreCommands::Export(*from->Acquire(), file), "exported 2 levels to " + file);
    EXPECT_EQ(ReadFile(file), Levels(*from));  // the shared levels only
    // No file with the added ending may remain beside the finished export.
    EXPECT_FALSE(std::filesystem::exists(file + ".partial"));

    auto to = Open("to.sqlite");
    // a1 exists in both stores with different content and c3 only here, which separates replacing,
    // adding and keeping in a single import.
    to->Acquire()->Write({{engine::db::DbPath::Parse("custom-levels/a1").value(), Level("Old first", 1)},
                          {engine::db::DbPath::Parse("custom-levels/c3").value(), Level("Kept", 2)}});
    EXPECT_EQ(StoreCommands::Import(*to->Acquire(), file), "imported 2 levels from " + file);
    DbJson expected = ReadFile(file);
    expected["c3"] = Level("Kept", 2);
    EXPECT_EQ(Levels(*to), expected);  // a1 replaced, b2 added, c3 kept
}

TEST_F(StoreCommandsTest, ImportStoresNothingWhenAnyLevelIsRefused) {
    auto pool = Open("levels.sqlite");
    pool->Acquire()->Write({{engine::db::DbPath::Parse("custom-levels/k").value(), Level("Before", 1)}});
    const DbJson before = Levels(*pool);
    // The refused level comes together with a valid one, so an import that stored levels one after
    // the other would leave "good" behind and fail the comparison.
    DbJson oneBad = {{"good", Level("Good", 1)}, {"bad", Level("Bad", 2)}};
    oneBad["bad"]["listBlocks"][0]["id"] = 9999;
    DbJson tooLong = {{"long", Level("Long", 1)}};
    tooLong["long"]["name"] = std::string(65, 'n');
    struct Case {
        std::string text;
        std::string error;
    };
    // The cases go from text that does not parse, through a wrong outer shape and a key with a
    // slash, to levels with forbidden content. The expected texts also check that the message
    // names the level at fault, such as custom-levels/bad.
    const Case cases[] = {
        {"{\"a\": ", "is not JSON"},
        {"[1, 2]", "holds no levels"},
        {"{\"bad/key\": {}}", "'bad/key' is not a level's key"},
        {oneBad.dump(), "nothing imported: custom-levels/bad: "},
        {tooLong.dump(), "nothing imported: custom-levels/long: "},
        {"{\"n\": null}", "n: a level is a JSON object"},
        {DbJson{{"deep", {{"a", {{"b", 1}}}}}}.dump(), "nothing imported"},
    };
    for (const Case& c : cases) {
        const std::string file = File("bad.json", c.text);
        try {
            StoreCommands::Import(*pool->Acquire(), file);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.text << " was imported";
        } catch (const StoreCommands::CommandError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.error), std::string::npos) << c.text << ": " << refused.what();
        }
        // All cases share one store, so this comparison also makes sure that the next case starts
        // from the same content.
        EXPECT_EQ(Levels(*pool), before) << c.text;
    }
    EXPECT_THROW(StoreCommands::Import(*pool->Acquire(), (folder_.Path() / "missing.json").string()),
                 StoreCommands::CommandError);
}

TEST_F(StoreCommandsTest, ImportClearsAMarkWhoseProofDoesNotWin) {
    auto pool = Open("levels.sqlite");
    DbJson level = Level("Claimed", 3);
    // The level claims to be verified, but its proof is no replay at all. The import still accepts
    // the level and takes away only the claim.
    level["verified"] = true;
    level["proof"] = "not a replay";
    const std::string file = File("marked.json", DbJson{{"v", level}}.dump());
    EXPECT_EQ(StoreCommands::Import(*pool->Acquire(), file),
              "imported 1 level from " + file + "; the verified mark of 1 level was cleared (its proof does not win)");
    // The mark is stored as false and not left out, while the proof is gone altogether.
    DbJson cleared = Level("Claimed", 3);
    cleared["verified"] = false;
    EXPECT_EQ(Levels(*pool), (DbJson{{"v", cleared}}));
}

TEST_F(StoreCommandsTest, RemoveTakesOutOneLevel) {
    auto pool = Open("levels.sqlite");
    pool->Acquire()->Write({{engine::db::DbPath::Parse("custom-levels/gone").value(), Level("Gone", 1)},
                            {engine::db::DbPath::Parse("custom-levels/kept").value(), Level("Kept", 2)}});
    EXPECT_EQ(StoreCommands::Remove(*pool->Acquire(), "gone"), "removed the level 'gone'");
    EXPECT_EQ(Levels(*pool), (DbJson{{"kept", Level("Kept", 2)}}));
    // "gone" was removed just above, so a second removal has to fail. "../kept" must not be
    // resolved as a path that leads to the level kept.
    for (const char* key : {"gone", "nothere", "../kept", ""}) {
        EXPECT_THROW(StoreCommands::Remove(*pool->Acquire(), key), StoreCommands::CommandError) << key;
    }
    EXPECT_EQ(Levels(*pool), (DbJson{{"kept", Level("Kept", 2)}}));
}

TEST_F(StoreCommandsTest, ANewStoreGetsTheSampleLevelsOnce) {
    auto pool = Open("new.sqlite");
    // SeedSamples returns how many levels it added.
    EXPECT_EQ(StoreCommands::SeedSamples(*pool->Acquire()), 5u);
    const DbJson seeded = Levels(*pool);
    ASSERT_EQ(seeded.size(), 5u);
    EXPECT_EQ(seeded["sample-sunny-steps"]["author"], "Upbounce");
    // A level the operator takes down stays down.
    StoreCommands::Remove(*pool->Acquire(), "sample-sunny-steps");
    // Four samples are left at this point. A seeding that filled in whatever is missing would
    // return 1 and bring the removed level back.
    EXPECT_EQ(StoreCommands::SeedSamples(*pool->Acquire()), 0u);
    EXPECT_EQ(Levels(*pool).size(), 4u);
    // A store that holds levels already gets none.
    auto used = Open("used.sqlite");
    used->Acquire()->Write({{engine::db::DbPath::Parse("custom-levels/kept").value(), Level("Kept", 2)}});
    EXPECT_EQ(StoreCommands::SeedSamples(*used->Acquire()), 0u);
    EXPECT_EQ(Levels(*used), (DbJson{{"kept", Level("Kept", 2)}}));
}

}  // namespace
