/*
 * Follows a level code through the running program: copied from a card, pasted damaged, replaced
 * by plain chat text, then pasted whole. SetUp writes the player's settings before ProgramRun
 * starts, and the test goes from one paste to the next in the same dialog, which stays open until
 * a code is accepted. ConfirmMessage reads and closes the answer to each attempt, while
 * StoredLevels shows what was really saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/data/SqliteSettingsStore.h"
#include "game/data/LevelShareCode.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using test::ProgramRun;

constexpr int kMenu = 1;

// Two levels of a maker called Maya.
constexpr const char* kLevels = R"({"listLevels":[
{"uid":"-Nabc","name":"Sky Garden","author":"Maya","collectedStars":2,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":1,"pos":{"x":-2.25,"y":-3.0}},{"id":13,"pos":{"x":-2.25,"y":-1.25}},
 {"id":4,"pos":{"x":1.75,"y":-0.5}},{"id":8,"pos":{"x":-1.25,"y":3.5}},{"id":14,"pos":{"x":0.123456,"y":7.0}}]},
{"uid":"","name":"First Try","author":"Maya","collectedStars":0,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":14,"pos":{"x":1.5,"y":-3.0}}]}
]})";

/// Codes through the own-levels tab as a player works it: a card's code copied, a damaged code pasted
/// and explained, then the good one pasted with the keyboard and its level added to the list.
class LevelCodeRoad : public ::testing::Test {
protected:
    static std::filesystem::path DataDir() {
        return std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" /
               ("level-code-road-" + std::to_string(::getpid()));
    }
    // The store closes at the end of SetUp, before the test body starts the program on the same
    // folder.
    void SetUp() override {
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        engine::SqliteSettingsStore store(DataDir() / "settings.db");
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,2,0]})");  // the tab opens at 3 stars
        store.SetString("KEY_CUSTOM_LEVEL_DATA", Json::parse(kLevels).dump());
        // Not the author of the seeded levels, so that the author check at the end can tell a new
        // signature from a copied one.
        store.SetString("KEY_USER_NAME", "Ravi");
    }
    void TearDown() override { std::filesystem::remove_all(DataDir()); }

    static Json StoredLevels(ProgramRun& run) {
        // The setting is itself a string of JSON, so it is parsed a second time after the reply.
        return Json::parse(run.Send({{"cmd", "settings"}})["settings"]["KEY_CUSTOM_LEVEL_DATA"].get<std::string>());
    }
    /// The confirm popup's message, then its OK pressed.
    static std::string ConfirmMessage(ProgramRun& run) {
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
        // value to give. The text is read before the click, while the popup exists, and waiting
        // for it to go keeps the next call from finding the old one.
        EXPECT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupConfirm"); }, 60));
        run.Step(30);
        const std::string text = run.Find("PopupConfirm/Content/Message")["text"];
        const Json ok = run.Click("PopupConfirm/Content/BtnOk");
        EXPECT_EQ(ok["ok"], true) << ok.dump();
        EXPECT_TRUE(run.StepUntil([&] { return !run.HasPopup("PopupConfirm"); }, 60));
        return text;
    }
};

TEST_F(LevelCodeRoad, ACopiedCodeAddsItsLevelADamagedOneIsExplained) {
    ProgramRun run(DataDir());
    ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
    run.Step(30);
    ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
    run.Step(20);
    ASSERT_EQ(run.Click("TabMyLevels")["ok"], true);
    run.Step(30);

    // The card's code button puts the level's code on the clipboard.
    ASSERT_EQ(run.Click("CustomLevel1/Card/BtnCopyCode")["ok"], true);
    EXPECT_EQ(ConfirmMessage(run).rfind("Level code copied.", 0), 0u);
    const std::string code = run.Send({{"cmd", "clipboard"}})["text"];
    const game::LevelShareCode::Reading read = game::LevelShareCode::Decode(code);
    ASSERT_TRUE(read.level) << code;
    EXPECT_EQ(read.level->name, "Sky Garden");
    EXPECT_EQ(read.level->listBlocks.size(), 6u);

    // A code with a character changed, pasted with the dialog's button: explained, nothing added.
    ASSERT_EQ(run.Click("BtnPasteCode")["ok"], true);
    ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPasteLevelCode"); }, 60));
    run.Step(30);
    EXPECT_EQ(run.Find("PopupPasteLevelCode/Content/BtnAdd")["interactable"], false) << "nothing to add yet";
    std::string damaged = code;
    // The middle character becomes x, or y if it was x already, so the code surely differs while
    // its length stays the same.
    damaged[code.size() / 2] = damaged[code.size() / 2] == 'x' ? 'y' : 'x';
    run.Send({{"cmd", "clipboard"}, {"text", damaged}});
    ASSERT_EQ(run.Click("PopupPasteLevelCode/Content/BtnPaste")["ok"], true);
    run.Step(2);
    EXPECT_EQ(run.Find("InputCode/Inside/Text")["text"], damaged);
    ASSERT_EQ(run.Click("PopupPasteLevelCode/Content/BtnAdd")["ok"], true);
    EXPECT_EQ(ConfirmMessage(run), game::LevelShareCode::Message(game::LevelShareCode::Fault::Damaged));
    EXPECT_TRUE(run.HasPopup("PopupPasteLevelCode")) << "the dialog waits for another try";
    EXPECT_EQ(StoredLevels(run)["listLevels"].size(), 2u);

    // Not a code at all.
    run.Send({{"cmd", "clipboard"}, {"text", "see you at 8"}});
    ASSERT_EQ(run.Click("PopupPasteLevelCode/Content/BtnPaste")["ok"], true);
    ASSERT_EQ(run.Click("PopupPasteLevelCode/Content/BtnAdd")["ok"], true);
    EXPECT_EQ(ConfirmMessage(run), game::LevelShareCode::Message(game::LevelShareCode::Fault::NotACode));

    // The good code, with a line break a chat program put in, pasted with the keyboard into the emptied field.
    ASSERT_EQ(run.Click("InputCode")["ok"], true);
    // Exactly the 12 characters of "see you at 8", which replaced the damaged code in the field
    // when it was pasted.
    for (int i = 0; i < 12; ++i) run.Send({{"cmd", "key"}, {"key", "backspace"}});
    run.Step(2);
    EXPECT_EQ(run.Find("InputCode/Inside/Text")["text"], "");
    // The line break goes in after 20 characters, and the field must show the code without it.
    run.Send({{"cmd", "clipboard"}, {"text", code.substr(0, 20) + "\n" + code.substr(20)}});
    run.Send({{"cmd", "key"}, {"key", "paste"}});
    run.Step(2);
    EXPECT_EQ(run.Find("InputCode/Inside/Text")["text"], code);
    run.Shot(test::ScreenshotPath("paste-code.png"));
    ASSERT_EQ(run.Click("PopupPasteLevelCode/Content/BtnAdd")["ok"], true);
    EXPECT_EQ(ConfirmMessage(run), "Level added: it is the last one of My Levels.");
    // Unlike after the two refused codes, the dialog is gone.
    EXPECT_FALSE(run.HasPopup("PopupPasteLevelCode"));

    const Json levels = StoredLevels(run)["listLevels"];
    ASSERT_EQ(levels.size(), 3u);
    const Json& added = levels[2];
    EXPECT_EQ(added["name"], "Sky Garden");
    EXPECT_EQ(added["author"], "Ravi") << "a copy is the player's own, as a copied shared level";
    // The source level has uid -Nabc and 2 stars; neither goes over to the copy.
    EXPECT_EQ(added["uid"], "");
    EXPECT_EQ(added["collectedStars"], 0);
    // The x of 0.123456 in the last block would show a position that the code had rounded.
    EXPECT_EQ(added["listBlocks"], levels[0]["listBlocks"]);
    run.Step(30);
    EXPECT_EQ(run.Find("CustomLevel3/Card/TxtLvlName")["text"], "Sky Garden");
}

}  // namespace
