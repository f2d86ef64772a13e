/*
 * Plays the online tab of the running game and checks what a player sees there: the waiting
 * message, the list, the cards and their buttons. A test usually calls StartOnline(), writes
 * levels with Put(), opens the tab with ShowTab() and steps frames through UntilListed() until the
 * download has reached the list. StartOnline() has to come first because it creates the database
 * behind db_, which Put() writes to. After that, Press() works the cards, while Names() and
 * Message() read back the list and the popup on top. The test with damaged levels goes the other
 * way round: it fills a SQLite file first and then starts the game on it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/JsonTreeStore.h"
#include "db/SqliteRowStore.h"
#include "engine/data/JsonRecord.h"
#include "engine/ui/Text.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/editor/LV_CustomLevel.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/editor/PreviewModeController.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/online/ChooseOnlineLvlItem.h"
#include "game/online/TabCustomOnlineMode.h"
#include "game/solver/LevelProof.h"
#include "game/solver/LevelSolver.h"
#include "game/ui/PopupConfirm.h"
#include "game/util/ObjectPool.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;
using engine::GameObject;
using game::ChooseOnlineLvlItem;

/// The online tab of the real game, opened from the menu with the stars it needs.
class OnlineTab : public OnlineFixture {
protected:
    void ShowTab() {
        SetStars({3, 3, 3});
        Click("MenuCanvas/BtnPlay");
        engine_.Step(20);
        Click("TabOnline");
    }
    // Waiting(), Listing() and Names() all go through this instance, so call them only once
    // ShowTab() has opened the tab.
    static game::TabCustomOnlineMode& Tab() { return *game::TabCustomOnlineMode::Instance; }
    static bool Waiting() { return Tab().txtDownloading->gameObject().ActiveInHierarchy(); }
    static bool Listing() { return Tab().lvLevels->gameObject().ActiveInHierarchy(); }
    /// The names of the levels listed, in order (empty while the list is hidden).
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Without this check, a list that is hidden but still filled would look the same as one
        // the player can see.
        if (!Listing()) return names;
        for (const auto& level : Tab().lvLevels->ListData()) names.push_back(level->name);
        return names;
    }
    // k counts from 1 in list order, so Card(1) shows ListData()[0]. The method returns a
    // reference and so can't use an ASSERT macro, which needs a void function; it throws instead,
    // and gtest reports that as a failure of the running test.
    ChooseOnlineLvlItem& Card(int k) {
        GameObject* card = engine_.Find("OnlineLevel" + std::to_string(k));
        if (card == nullptr) throw std::runtime_error("no card " + std::to_string(k));
        return *card->GetComponent<ChooseOnlineLvlItem>();
    }
    void Press(int k, const std::string& button) {
        engine::Transform* found = Card(k).transform().Find("Card/" + button);
        // A failed ASSERT leaves only Press(), not the calling test, which goes on with its next
        // line.
        ASSERT_NE(found, nullptr) << button;
        Click(found->gameObject());
        engine_.Step(20);
    }
    static std::string Message() {
        auto* confirm = Top<game::PopupConfirm>();
        // With no confirm popup on top this gives an empty text, so the caller's comparison fails
        // instead of a null pointer being read.
        return confirm != nullptr ? confirm->txtMsg->text : std::string();
    }
    /// Runs frames until the list shows (with real-time waits for the database).
    bool UntilListed() {
        // An empty list doesn't count as listed. If every level is hidden or dropped this runs out
        // of frames and returns false, which is why callers assert on it.
        return StepUntil([] { return Listing() && Tab().lvLevels->ItemCount() > 0; });
    }
};

TEST_F(OnlineTab, TheWaitingMessageShowsUntilTheDownloadThenTheLevelsMinusHiddenOnes) {
    StartOnline();
    Put("a", LevelJson("Alpha", 4, 1));
    Put("b", LevelJson("Beta", 5, 2));
    Put("c", LevelJson("Gamma", 6, 3));
    // Levels are hidden by their key in the store, not by their name: "b" takes out Beta.
    Online().listHiddenLevels = {"b"};
    // Has to be set before the tab opens, or the answer could arrive before the waiting message is
    // checked.
    db_->holdGets = true;
    ShowTab();
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(Listing());
    // Far longer than the half second for which the message shows at least, so it can only still
    // be up because no batch has arrived.
    engine_.Step(120);
    EXPECT_TRUE(Waiting()) << "nothing stored yet";
    db_->ReleaseGets();
    ASSERT_TRUE(UntilListed());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"}));

    // With a batch stored, the next showing lists it after half a second, without a new query.
    Click("TabLevels");
    Click("TabOnline");
    EXPECT_TRUE(Waiting());
    // The half second has to end between the two steps: the message is still up after 20 frames
    // and the list is there after 40.
    engine_.Step(20);
    EXPECT_TRUE(Waiting()) << "half a second at least";
    engine_.Step(20);
    EXPECT_TRUE(Listing());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"}));
    // Counted over both showings: the second one was served from the stored batch.
    EXPECT_EQ(db_->queries, 1);
}

TEST_F(OnlineTab, ShowingItTwiceDuringADownloadStartsOneQuery) {
    StartOnline();
    Put("a", LevelJson("Alpha", 4, 1));
    // Keeps the first query open while the tabs are switched. If it were answered in between, the
    // second showing would find a stored batch, and the count would say nothing about overlapping
    // downloads.
    db_->holdGets = true;
    ShowTab();
    Click("TabMyLevels");
    Click("TabOnline");
    engine_.Step(10);
    EXPECT_EQ(db_->queries, 1);
    db_->ReleaseGets();
    ASSERT_TRUE(UntilListed());
    EXPECT_EQ(Names(), std::vector<std::string>{"Alpha"});
}

TEST_F(OnlineTab, ACardShowsWhatAPlayerNeedsToPickALevel) {
    StartOnline();
    // LevelJson() adds the win rope on top of the blocks asked for, so 7 gives the 8 that the
    // card's text and its thumbnail must both show.
    Put("a", LevelJson("Tall One", 7, 1, "Maya"));
    ShowTab();
    ASSERT_TRUE(UntilListed());
    ChooseOnlineLvlItem& card = Card(1);
    EXPECT_EQ(card.txtLvlName->text, "Tall One");
    EXPECT_EQ(card.txtAuthor->text, "Maya");
    EXPECT_EQ(card.txtBlockCount->text, "8 blocks");
    EXPECT_EQ(card.txtStarCount->text, "0 stars");
    EXPECT_EQ(card.poolBlocks->gameObject().Children().size(), 8u) << "one thumbnail picture per block";
    for (const char* button : {"BtnPlay", "BtnCopy", "BtnHide"}) {
        EXPECT_NE(card.transform().Find(std::string("Card/") + button), nullptr) << button;
    }
    EXPECT_EQ(card.transform().Find("Card/BtnEdit"), nullptr) << "a shared level is not edited in place";
}

TEST_F(OnlineTab, HidingAsksFirstAndHidingTheLastLevelLeavesTheWaitingMessage) {
    StartOnline();
    Put("a", LevelJson("Alpha", 4, 1));
    Put("b", LevelJson("Beta", 4, 2));
    ShowTab();
    ASSERT_TRUE(UntilListed());
    Press(1, "BtnHide");
    EXPECT_EQ(Message(), "Do you want to hide this level?");
    Click("PopupConfirm/Content/BtnNo");
    engine_.Step(20);
    // Answering no must leave the list as it was, with nothing hidden.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));
    Press(1, "BtnHide");
    Click("PopupConfirm/Content/BtnYes");
    engine_.Step(20);
    EXPECT_EQ(Names(), std::vector<std::string>{"Beta"});
    // Once Alpha is gone the list closes up, so card 1 is now Beta and the same press hides the
    // last level.
    Press(1, "BtnHide");
    Click("PopupConfirm/Content/BtnYes");
    engine_.Step(20);
    EXPECT_FALSE(Listing());
    EXPECT_TRUE(Waiting());
    // Reads the saved settings rather than the objects in memory, which shows that the hidden keys
    // were written out, in the order they were hidden.
    const Json stored = Json::parse(settings_.GetString("KEY_ONLINE_LEVEL_DATA", "{}"));
    EXPECT_EQ(stored["listHiddenLevels"], Json::array({"a", "b"}));
    EXPECT_EQ(stored["listLevels"].size(), 2u) << "the batch itself is kept";
}

TEST_F(OnlineTab, CopyingTwiceMakesTwoSeparateLevelsOfThePlayer) {
    StartOnline();
    Put("a", LevelJson("Alpha", 4, 1, "Maya"));
    ShowTab();
    ASSERT_TRUE(UntilListed());
    // Differs from the shared level's author, so the check below can tell that a copy takes the
    // player's name and doesn't keep "Maya".
    game::MyStorage::Instance->SetUserName("Sam");
    for (int copy = 0; copy < 2; ++copy) {
        Press(1, "BtnCopy");
        EXPECT_EQ(Message(), "Download successfully.");
        Click("PopupConfirm/Content/BtnOk");
        engine_.Step(20);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"Alpha"}) << "the shared level stays in the online list";
    const Json own = Json::parse(Stored())["listLevels"];
    ASSERT_EQ(own.size(), 2u);
    for (const Json& level : own) {
        EXPECT_EQ(level["name"], "Alpha");
        EXPECT_EQ(level["author"], "Sam");
        EXPECT_EQ(level["uid"], "");
        EXPECT_EQ(level["listBlocks"].size(), 5u);
    }
    const auto& levels = game::MyStorage::Instance->CustomLevelData().listLevels;
    // The fields checked above are the same in both copies, so this comparison is what tells two
    // separate levels from one level listed twice.
    EXPECT_NE(levels[0], levels[1]);
}

TEST_F(OnlineTab, PlayStartsAPreviewThatReturnsToTheOnlineTab) {
    StartOnline();
    Put("a", LevelJson("Alpha", 4, 1));
    ShowTab();
    ASSERT_TRUE(UntilListed());
    Press(1, "BtnPlay");
    ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
    EXPECT_EQ(game::GameModeController::CurrentMode, game::GameMode::PreviewLevel);
    EXPECT_EQ(game::GameModeController::CurrentNavMode, game::NavGameMode::CustomOnline);
    // Compares pointers: the preview plays the very level object held in the stored batch, not a
    // copy of it.
    EXPECT_EQ(game::PreviewModeController::LevelData, Online().listLevels[0]);
    game::GameModeController::ExitGame();
    ASSERT_TRUE(StepUntilScene(menutest::kMenu));
    // Leaves time for the popup to reopen and for the tab's half second of waiting, after which
    // the stored batch is listed.
    engine_.Step(60);
    ASSERT_NE(OpenModes(), nullptr);
    EXPECT_TRUE(Listing()) << "the game-modes popup reopened on the online tab";
}

TEST_F(OnlineTab, AVerifiedLevelShowsItsBadgeAndItsProofPlaysToTheWin) {
    StartOnline();
    game::CustomLevelDataItem steps;
    steps.name = "Steps";
    // The way up shifts from x 0 to x 3, where the rope hangs, and the block at x -2 lies off to
    // the side.
    steps.listBlocks = {{Id::BounceBlockAzure, {0, 0}},
                        {Id::BounceBlockAzure, {1.5f, 3}},
                        {Id::BounceBlockAzure, {3, 6}},
                        {Id::BounceBlockAzure, {-2, 6}},
                        {Id::RopeWin, {3, 9}}};
    game::solver::SolveRequest request;
    request.level = game::solver::LevelSource::Custom(steps);
    request.budgetMs = 120'000.0;
    game::solver::SolveResult found;
    // join() waits for the search to end, so the request and the result, both captured by
    // reference, outlive the thread and are read here without a race.
    std::thread([&] { found = game::solver::SolveLevel(request); }).join();  // this thread's game is the player's
    ASSERT_TRUE(found.found) << found.message;
    const game::CustomLevelDataItem_Online online{
        steps.name, steps.listBlocks, "Ann", 1, true, game::solver::ProofText(steps, found)};
    Put("a", engine::ToJsonText(online));
    // Carries no proof, so it shows that the badge and the watch button stay hidden on an ordinary
    // level.
    Put("b", LevelJson("Plain", 4, 2));
    ShowTab();
    ASSERT_TRUE(UntilListed());
    // Asserted because the checks below pick the cards by position: 1 has to be the level with the
    // proof and 2 the plain one.
    ASSERT_EQ(Names(), (std::vector<std::string>{"Steps", "Plain"}));
    EXPECT_TRUE(Card(1).objVerified->ActiveSelf());
    EXPECT_TRUE(Card(1).btnWatchProof->ActiveSelf());
    EXPECT_FALSE(Card(2).objVerified->ActiveSelf());
    EXPECT_FALSE(Card(2).btnWatchProof->ActiveSelf());

    Press(1, "BtnWatchProof");
    ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
    auto* preview = engine_.FindComponent<game::PreviewModeController>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(StepUntil([&] { return preview->Watching(); }, 600));
    EXPECT_TRUE(game::ReplayWatchBar::Instance->gameObject().ActiveInHierarchy());
    // The proof steers the body to the win rope on its own: the pass popup opens with no finger down.
    EXPECT_TRUE(StepUntil([] { return Top<game::PopupPlayPassPreviewMode>() != nullptr; }, 3000));
    // Watching ends with the win, so the preview must no longer report it once the pass popup is
    // open.
    EXPECT_FALSE(preview->Watching());
    game::GameModeController::ExitGame();
    ASSERT_TRUE(StepUntilScene(menutest::kMenu));
}

/// Writes a row of the tree straight into a SQLite file, as damage or a hostile writer would leave it.
void PutRawRow(const std::filesystem::path& file, const std::string& key, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // UPDATE adds no row, so the level must already have been put under this key; the check for
    // exactly one changed row catches a wrong path.
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE nodes SET value = ?1 WHERE path = ?2", -1, &statement, nullptr),
              SQLITE_OK);
    const std::string path = "custom-levels/" + key;
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding doesn't depend
    // on the string's buffer.
    sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, path.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    EXPECT_EQ(sqlite3_changes(db), 1);
    // The statement goes before the connection: sqlite3_close() refuses to close while a statement
    // is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(OnlineTab, AHostileBatchKeepsTheGameRunningAndShowsTheRest) {
    // The process id keeps test processes running at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("hostile-" + std::to_string(::getpid()) + ".db");
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    {
        // Written straight into the store: nothing checks them on the way in.
        engine::db::JsonTreeStore store(std::make_unique<engine::db::SqliteRowStore>(file),
                                        *engine::db::DbPath::Parse("magicNumber"));
        // The store lives only in this block, so it is gone before PutRawRow() and then the game
        // open the same file.
        store.Open();
        // Takes only text that parses as JSON, since the parsed result is used without a check. A
        // bare NaN is not JSON, so that level goes in whole here and is overwritten by PutRawRow()
        // afterwards.
        const auto put = [&store](const std::string& key, const std::string& json) {
            std::string error;
            store.Write({{*engine::db::DbPath::Parse("custom-levels/" + key), *engine::db::ParseDbJson(json, error)}});
        };
        put("a1-fine", LevelJson("Fine", 4, 1));
        Json unknown = Json::parse(LevelJson("Kind 99", 4, 2));
        unknown["listBlocks"][1]["id"] = 99;
        put("a2-kind99", unknown.dump());
        Json huge = Json::parse(LevelJson("Huge", 100000, 3));
        put("a3-huge", huge.dump());
        put("a4-longname", LevelJson(std::string(1 << 20, 'N'), 4, 4));
        put("a5-markup", LevelJson("<color=red>Red</color>", 4, 5));
        Json far = Json::parse(LevelJson("Far", 4, 6));
        // Two of the five blocks lose their place, one through a text where a number belongs and
        // one through a number too large for a float, which leaves the 3 blocks expected below.
        far["listBlocks"][0]["pos"]["x"] = "NaN";
        far["listBlocks"][2]["pos"]["y"] = 1e300;  // beyond what a float holds
        put("a6-far", far.dump());
        put("a7-text", "\"not a level\"");
        put("a8-badname", R"({"name":7,"listBlocks":[],"author":"x","magicNumber":8})");
        put("a9-nan", LevelJson("Damaged", 4, 9));
    }
    PutRawRow(file, "a9-nan", R"({"name":"Damaged","listBlocks":[{"id":0,"pos":{"x":NaN,"y":0}}],"magicNumber":9})");

    StartOnline({}, file);
    ShowTab();
    ASSERT_TRUE(UntilListed());
    // Nine levels go in and six come out. A wrong block or an overlong name or list costs only
    // that part, while a7, a8 and a9 are dropped whole.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Fine", "Kind 99", "Huge", std::string(64, 'N'),
                                                 "<color=red>Red</color>", "Far"}));
    // Four bounce blocks and the rope make 5, less the one with id 99.
    EXPECT_EQ(Card(2).txtBlockCount->text, "4 blocks") << "the unknown kind is left out";
    EXPECT_EQ(Card(3).txtBlockCount->text, "2000 blocks");
    // ListData() counts from 0 where Card() counts from 1, so index 5 is the sixth level, "Far".
    EXPECT_EQ(Tab().lvLevels->ListData()[5]->listBlocks.size(), 3u) << "blocks without a finite place are left out";
    // Scrolled into view, the long and the marked-up names are drawn as plain text.
    Tab().lvLevels->scrollRect->SetVerticalNormalizedPosition(0.0f);
    engine_.Step(5);
    // Shortened twice: the service cuts the name to 64 characters, and the card cuts that again to
    // fit its width.
    const std::string& longName = Card(4).txtLvlName->text;
    EXPECT_EQ(longName.substr(0, 8), "NNNNNNNN");
    EXPECT_EQ(longName.substr(longName.size() - 3), "\xE2\x80\xA6") << "cut to its line: " << longName;
    EXPECT_LE(Card(4).txtLvlName->PreferredWidth(), 580.0f);
    EXPECT_FALSE(Card(5).txtLvlName->richText);
    // rfind() from position 0 tests only how the text begins, so the check holds even if the card
    // cuts the end of the name.
    EXPECT_EQ(Card(5).txtLvlName->text.rfind("<color=red>Red", 0), 0u) << "the tags are shown as written";
    EXPECT_TRUE(Logged("[OnlineDb] level a2-kind99: skipped 1 block(s) of unknown kind or without a finite position"));
    EXPECT_TRUE(Logged("[OnlineDb] level a3-huge: cut the block list to 2000 blocks"));
    EXPECT_TRUE(Logged("[OnlineDb] level a4-longname: cut the name to 64 characters"));
    EXPECT_TRUE(Logged("[OnlineDb] skipped level a7-text"));
    EXPECT_TRUE(Logged("[OnlineDb] skipped level a8-badname"));

    // The game plays on: the huge level is played and left again.
    Tab().lvLevels->scrollRect->SetVerticalNormalizedPosition(0.5f);
    engine_.Step(5);
    Press(3, "BtnPlay");
    ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
    engine_.Step(120);
    // The preview gets the list as cut on download, not the 100001 blocks in the store.
    EXPECT_EQ(game::PreviewModeController::LevelData->listBlocks.size(), 2000u);
    game::GameModeController::ExitGame();
    ASSERT_TRUE(StepUntilScene(menutest::kMenu));
    std::filesystem::remove(file);
}

}  // namespace
