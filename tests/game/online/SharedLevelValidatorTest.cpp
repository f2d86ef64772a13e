/*
 * Pins down the two ways a shared level is checked. CheckUpload is strict: it returns the first
 * problem as text, or nothing when the level may be sent. Sanitise is lenient: it takes raw
 * downloaded text, repairs or skips what it can, adds a note for each kind of repair, and gives up
 * only when the text cannot be read as a level. Both tests start from one valid level and damage
 * copies of it.
 */
#include <gtest/gtest.h>

#include "game/online/SharedLevelValidator.h"

namespace {

using game::BuildingBlockId;
using game::SharedLevelValidator;
using Json = nlohmann::ordered_json;

// The smallest level that passes: exactly five blocks, with the win rope (id 14) at index 1.
// Removing a block or changing that id therefore breaks one rule at a time.
Json Level() {
    return Json::parse(
        R"({"name":"Sky","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-4.0}},{"id":14,"pos":{"x":1.5,"y":6.5}},)"
        R"({"id":0,"pos":{"x":0.0,"y":-1.0}},{"id":1,"pos":{"x":0.0,"y":2.0}},{"id":0,"pos":{"x":0.0,"y":4.0}}],)"
        R"("author":"Guest123456","magicNumber":1234567})");
}

TEST(SharedLevelValidator, AcceptsTheUploadedFormAndNamesWhatIsWrongOtherwise) {
    EXPECT_EQ(SharedLevelValidator::CheckUpload(Level()), std::nullopt);
    Json unicode = Level();
    unicode["name"] = [] {
        std::string name;
        // The name limit counts characters, not bytes: these 128 bytes pass, while 65 plain
        // letters fail below.
        for (int i = 0; i < 64; ++i) name += "\xC3\xA9";  // 64 characters, 128 bytes
        return name;
    }();
    EXPECT_EQ(SharedLevelValidator::CheckUpload(unicode), std::nullopt);

    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* mentions;
    };
    // Each change breaks one rule of a fresh level, and the problem text must contain the last
    // column. Erasing block 4 leaves the win rope in place, so only the count is wrong; giving
    // block 1 the id 0 keeps five blocks, so only the rope is missing.
    const Case cases[] = {
        {"kind 15", [](Json& l) { l["listBlocks"][0]["id"] = 15; }, "listBlocks[0]"},
        {"65 characters", [](Json& l) { l["name"] = std::string(65, 'x'); }, "name"},
        {"markup", [](Json& l) { l["author"] = "a<b"; }, "author"},
        {"tab", [](Json& l) { l["name"] = "a\tb"; }, "name"},
        {"invalid UTF-8", [](Json& l) { l["name"] = "\xC3"; }, "name"},
        {"no pos", [](Json& l) { l["listBlocks"][1].erase("pos"); }, "listBlocks[1]"},
        {"pos z", [](Json& l) { l["listBlocks"][1]["pos"]["z"] = 1; }, "listBlocks[1]"},
        {"uid", [](Json& l) { l["uid"] = "k"; }, "uid"},
        {"collectedStars", [](Json& l) { l["collectedStars"] = 3; }, "collectedStars"},
        {"magic float", [](Json& l) { l["magicNumber"] = 1.5; }, "magicNumber"},
        {"blocks object", [](Json& l) { l["listBlocks"] = Json::object(); }, "listBlocks"},
        {"name number", [](Json& l) { l["name"] = 3; }, "name"},
        {"a C1 control",
         [](Json& l) {
             // The literal is split because a hex escape takes every hex digit after it, and "b"
             // is one.
             l["author"] =
                 "a\xC2\x85"
                 "b";
         },
         "author"},
        {"DEL", [](Json& l) { l["name"] = "a\x7F"; }, "name"},
        {"four blocks", [](Json& l) { l["listBlocks"].erase(4); }, "at least 5 blocks"},
        {"no win rope", [](Json& l) { l["listBlocks"][1]["id"] = 0; }, "win rope"},
    };
    for (const Case& c : cases) {
        Json level = Level();
        c.change(level);
        const auto problem = SharedLevelValidator::CheckUpload(level);
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.mentions), std::string::npos) << c.what << ": " << *problem;
    }
}

TEST(SharedLevelValidator, SanitisesDownloadedLevelsInsteadOfDroppingThem) {
    Json level = Level();
    level["name"] = std::string(100, 'n') + "\n";
    level["author"] = "<color=red>Bob</color>";
    // Of these four additions only the one with id 2 survives, its extra field ignored. The
    // unknown id, the huge coordinate and the plain string are skipped, so 5 + 1 = 6 blocks remain
    // and the kept one is at index 5.
    level["listBlocks"].push_back({{"id", 99}, {"pos", {{"x", 0}, {"y", 0}}}});
    level["listBlocks"].push_back({{"id", 1}, {"pos", {{"x", 1e300}, {"y", 0}}}});
    level["listBlocks"].push_back({{"id", 2}, {"pos", {{"x", 0}, {"y", 0}}}, {"extra", true}});
    level["listBlocks"].push_back("not a block");
    std::vector<std::string> notes;
    const auto clean = SharedLevelValidator::Sanitise(level.dump(), notes);
    ASSERT_TRUE(clean.has_value());
    EXPECT_EQ(clean->name, std::string(64, 'n'));
    EXPECT_EQ(clean->author, "<color=red>Bob</color>");  // drawn as plain text, so kept as typed
    ASSERT_EQ(clean->listBlocks.size(), 6u);
    EXPECT_EQ(clean->listBlocks[1].id, BuildingBlockId::RopeWin);
    EXPECT_FLOAT_EQ(clean->listBlocks[1].pos.x, 1.5f);
    EXPECT_EQ(clean->listBlocks[5].id, BuildingBlockId::DestroyBlockRect);
    EXPECT_EQ(clean->magicNumber, 1234567);
    EXPECT_EQ(notes.size(), 2u);  // the name was cut, three blocks were skipped

    Json many = Level();
    many["listBlocks"] = Json::array();
    // The ids cycle through 0 to 14, all known kinds, so the length of the list is the one thing
    // to repair.
    for (int i = 0; i < 5000; ++i) many["listBlocks"].push_back({{"id", i % 15}, {"pos", {{"x", i}, {"y", 0}}}});
    notes.clear();
    const auto cut = SharedLevelValidator::Sanitise(many.dump(), notes);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->listBlocks.size(), SharedLevelValidator::kMaxBlocks);
    EXPECT_EQ(notes, std::vector<std::string>{"cut the block list to 2000 blocks"});

    Json controls = Level();
    controls["name"] =
        "a\x01"
        "b";
    notes.clear();
    // Inside a name a control character becomes a space instead of vanishing.
    EXPECT_EQ(SharedLevelValidator::Sanitise(controls.dump(), notes)->name, "a b");

    // Broken JSON, a root that is not an object and a field of the wrong type are beyond repair:
    // no level comes back, and one note says so.
    for (const char* unreadable : {"{", "[]", R"({"name":5})", R"({"listBlocks":{}})", R"({"author":[1]})", "NaN"}) {
        notes.clear();
        EXPECT_FALSE(SharedLevelValidator::Sanitise(unreadable, notes).has_value()) << unreadable;
        EXPECT_EQ(notes.size(), 1u) << unreadable;
    }
    notes.clear();
    // Missing fields are tolerated where wrongly typed ones are not. The five-block minimum for
    // uploads does not apply here either.
    const auto empty = SharedLevelValidator::Sanitise("{}", notes);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->listBlocks.empty());
    EXPECT_TRUE(notes.empty());
}

}  // namespace
