/*
 * Runs the sharing service through whole uploads and downloads and checks what reaches the
 * database, what the player's own levels keep and what is logged. Most tests steer a
 * ControlledDatabase, whose hooks fail or hold single calls and whose counters show what was asked
 * for; its inner database is used to plant nodes and read them back. Hooks must be set before the
 * call they are meant for, and answers arrive only while the engine is stepped. The last tests use
 * real addresses, a local HTTP server and a database file instead.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>

#include "db/DbPath.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/GameSetup.h"
#include "game/online/DeviceSecret.h"
#include "game/online/SharedLevelValidator.h"
#include "game/online/SharedLevelsDatabase.h"
#include "game/solver/LevelProof.h"
#include "game/solver/LevelSolver.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;

class SharingService : public OnlineFixture {};

constexpr game::BuildingBlockId A = game::BuildingBlockId::BounceBlockAzure;
constexpr game::BuildingBlockId Win = game::BuildingBlockId::RopeWin;

/// prefix followed by n ("k107"), built by appending: GCC 12 at -O2 warns wrongly about "literal" + string.
std::string Numbered(const char* prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

TEST_F(SharingService, ALevelGoesToANewKeyAndLaterUploadsReplaceThatSameNode) {
    StartOnline();
    EXPECT_TRUE(Logged("[OnlineDb] init success"));
    const Level level = AddLevel("Sky", EligibleBlocks());
    level->author = "Maya";
    ASSERT_TRUE(Share(level));
    EXPECT_TRUE(Logged("[OnlineDb] upload success"));
    const std::string key = level->uid;
    EXPECT_EQ(key.size(), 20u);
    // Reads the locally saved data, not the database: a key held only in memory would be lost at
    // the next start, and the next share would make a second node.
    EXPECT_EQ(Json::parse(Stored())["listLevels"][0]["uid"], key) << "the key is saved with the level";
    const Json node = Node("custom-levels/" + key);
    EXPECT_EQ(node["name"], "Sky");
    EXPECT_EQ(node["author"], "Maya");
    EXPECT_EQ(node["listBlocks"].size(), 5u);
    EXPECT_FALSE(node.contains("uid")) << "the uploaded form: name, listBlocks, author, magicNumber";

    level->ChangeLevelName("Sky 2");
    // The level now has a uid, so this share writes to that node again instead of asking for a new
    // key.
    ASSERT_TRUE(Share(level));
    EXPECT_EQ(level->uid, key);
    const Json all = Node("custom-levels");
    ASSERT_EQ(all.size(), 1u) << "the node was replaced, not added to";
    EXPECT_EQ(all[key]["name"], "Sky 2");
    EXPECT_TRUE(all[key]["magicNumber"].is_number_integer());
}

TEST_F(SharingService, WhereTheGameWritesTheLevelsItselfOnlyAProofThatWinsKeepsTheMark) {
    StartOnline();
    Service().checksProofs = true;  // as for the embedded database: no server checks the marks there
    const Level level = AddLevel("Steps", {{A, {0, 0}}, {A, {1.5f, 3}}, {A, {3, 6}}, {A, {-2, 6}}, {Win, {3, 9}}});
    game::solver::SolveRequest request;
    request.level = game::solver::LevelSource::Custom(*level);
    request.budgetMs = 120'000.0;
    game::solver::SolveResult found;
    // The join comes at once, so found is complete and can be read here without a lock.
    std::thread([&] { found = game::solver::SolveLevel(request); }).join();  // this thread's game is the player's
    ASSERT_TRUE(found.found) << found.message;
    const std::string real = game::solver::ProofText(*level, found);

    const struct {
        const char* what;
        std::string proof;
        bool kept;
    } cases[] = {{"the run found", real, true}, {"no proof", "", false}, {"a damaged proof", real.substr(7), false}};
    // The first case keeps its mark and its proof. The other two, an empty proof and one without
    // its first seven characters, must be shared all the same, only without both members.
    for (const auto& c : cases) {
        // An empty uid makes each case a node of its own, so the members checked below cannot stem
        // from an earlier case. The mark and the proof are set anew for the same reason.
        level->uid.clear();
        level->verified = true;
        level->proof = c.proof;
        ASSERT_TRUE(Share(level)) << c.what;
        const Json node = Node("custom-levels/" + level->uid);
        EXPECT_EQ(node.value("verified", false), c.kept) << c.what;
        EXPECT_EQ(node.contains("proof"), c.kept) << c.what;
        EXPECT_TRUE(level->verified) << c.what << ": the player's own level keeps its mark";
    }
    EXPECT_TRUE(Logged("[OnlineDb] verified mark cleared reason=the proof does not win the level"));
}

TEST_F(SharingService, AServerThatKnowsNoVerifiedMarkGetsTheLevelAsBeforeOtherRefusalsStayFailures) {
    StartOnline();
    const Level level = AddLevel("Steps", EligibleBlocks());
    level->verified = true;
    level->proof = "a proof";
    // The refusal names the key k, which is not this level's key, so the service has to recognise
    // it by the complaint about 'verified'. The hook fails one write only: the second write, made
    // within the same share, reaches the inner database.
    db_->failNextSet =
        R"(PUT /custom-levels/k.json answered HTTP 400: {"error":"custom-levels/k: unknown member 'verified'"})";
    ASSERT_TRUE(Share(level));
    EXPECT_TRUE(Logged("[OnlineDb] the server does not take the verified mark; shared without it"));
    const Json node = Node("custom-levels/" + level->uid);
    EXPECT_EQ(node["name"], "Steps");
    EXPECT_FALSE(node.contains("verified"));
    EXPECT_FALSE(node.contains("proof"));
    EXPECT_TRUE(level->verified) << "the player's own level keeps its mark";

    level->uid.clear();
    // Again one write fails. Had the service tried a second time, that write would have gone
    // through and Share would have returned true, so the false below proves there was no second
    // try.
    db_->failNextSet = R"(PUT /custom-levels/k.json answered HTTP 400: {"error":"custom-levels/k: too many blocks"})";
    EXPECT_FALSE(Share(level)) << "only the mark's refusal is tried again";
}

TEST_F(SharingService, ACopyOfADownloadedLevelIsSharedAsANewNode) {
    StartOnline([](ControlledDatabase&) {});
    Put("theirs", LevelJson("Theirs", 4, 10));
    Download();
    ASSERT_EQ(Online().listLevels.size(), 1u);
    game::MyStorage::Instance->CustomLevelData().DownloadLevel(*Online().listLevels[0]);
    // The copy is appended to the player's own levels, hence back(). Its uid is empty, and this is
    // what makes the share below create a node instead of overwriting the one it was copied from.
    const Level copy = game::MyStorage::Instance->CustomLevelData().listLevels.back();
    EXPECT_TRUE(copy->uid.empty());
    ASSERT_TRUE(Share(copy));
    EXPECT_NE(copy->uid, "theirs");
    const Json all = Node("custom-levels");
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all["theirs"]["author"], "Ann") << "the original is untouched";
}

TEST_F(SharingService, AFailedUploadKeepsTheKeySavesNothingAndSaysWhy) {
    StartOnline();
    const Level level = AddLevel("Sky", EligibleBlocks());
    // Taken before the failing share, so that any save made on the way, even one without a key,
    // would show as a difference.
    const std::string stored = Stored();
    db_->failNextSet = "the server is down";
    EXPECT_FALSE(Share(level));
    EXPECT_TRUE(Logged("[OnlineDb] upload fail reason=the server is down"));
    EXPECT_TRUE(level->uid.empty());
    EXPECT_EQ(Stored(), stored);

    // A level the server would refuse is not sent at all.
    const int sets = db_->sets;
    // One block over the limit of 2000. The new places are filled with copies of the first block,
    // so the number is the only thing wrong with the list.
    level->listBlocks.resize(2001, level->listBlocks.front());
    EXPECT_FALSE(Share(level));
    // The counter goes up as soon as a set is asked for, whether it succeeds or not, so an
    // unchanged value means the level was turned down before the database was called.
    EXPECT_EQ(db_->sets, sets);
    EXPECT_TRUE(Logged("[OnlineDb] upload fail reason=listBlocks: more than 2000 blocks"));
    // Neither try left anything behind: the failing hook answers before the inner database is
    // reached, and the second share sent nothing.
    EXPECT_FALSE(Node("custom-levels").is_object());
}

TEST_F(SharingService, ARetryOfAFailedShareWritesToTheKeyOfTheFirstTry) {
    StartOnline();
    const Level level = AddLevel("Sky", EligibleBlocks());
    // The first try's answer never came (it may have landed all the same): the retry replaces that node.
    db_->failNextSet = "timed out";
    EXPECT_FALSE(Share(level));
    // The level shows no key after the failure, so the service has to remember the one it tried
    // for the retry to hit the same node.
    EXPECT_TRUE(level->uid.empty());
    ASSERT_TRUE(Share(level));
    // The failed try is in this list too, because the path is noted before the hook is looked at.
    ASSERT_EQ(db_->setPaths.size(), 2u);
    EXPECT_EQ(db_->setPaths[0], db_->setPaths[1]);
    EXPECT_EQ(db_->setPaths[1], "custom-levels/" + level->uid);
    // Once shared, the key is the level's; another level gets a key of its own.
    const Level other = AddLevel("Other", EligibleBlocks());
    ASSERT_TRUE(Share(other));
    EXPECT_NE(other->uid, level->uid);
    EXPECT_EQ(Node("custom-levels").size(), 2u);
}

TEST_F(SharingService, ANameTheServerWouldRefuseIsFittedInTheUploadedCopyOnly) {
    StartOnline();
    const Level level = AddLevel("I <3 ropes", EligibleBlocks());
    level->author = std::string(70, 'a');
    // The check covers two repairs: '<' becomes U+2039, and an author of 70 letters is cut to 64.
    ASSERT_TRUE(Share(level));
    const Json node = Node("custom-levels/" + level->uid);
    EXPECT_EQ(node["name"], "I \u20393 ropes");
    EXPECT_EQ(node["author"], std::string(64, 'a'));
    EXPECT_FALSE(game::SharedLevelValidator::CheckUpload(node)) << "a level-share server takes it";
    EXPECT_EQ(level->name, "I <3 ropes") << "the player's own level keeps its name";
}

TEST_F(SharingService, AFailedStartUpLeavesItOffForTheRun) {
    StartOnline([](ControlledDatabase& db) {
        // The status has to be in place before the service runs its start-up check, so it is set
        // in the callback handed to StartOnline and not afterwards.
        db.availability = DbAvailability{engine::db::DbStatus::UnavailableInvalid, "invalid database address: x"};
    });
    EXPECT_TRUE(Logged("error: [OnlineDb] init fail with status=UnavailableInvalid"));
    EXPECT_FALSE(Service().IsReady());
    const Level level = AddLevel("Sky", EligibleBlocks());
    EXPECT_FALSE(Share(level));
    EXPECT_TRUE(Logged("[OnlineDb] upload fail reason=not init db yet"));
    Service().DownloadCustomLevels();
    // Gives a download that was wrongly started the time to reach the database before the counters
    // are checked.
    engine_.Step(10);
    EXPECT_EQ(db_->gets, 0) << "downloads do nothing";
    EXPECT_EQ(db_->sets, 0);
}

TEST_F(SharingService, AShareAskedWhileTheStartUpRunsWaitsForItInsteadOfFailing) {
    // The check stays pending until Release, which keeps the service between "not ready" and
    // "failed" for as long as the test needs.
    StartOnline([](ControlledDatabase& db) { db.holdCheck = true; });
    ASSERT_FALSE(Service().IsReady());
    const Level level = AddLevel("Sky", EligibleBlocks());
    std::optional<bool> outcome;
    // Asked of the service directly with a callback, because the answer cannot come before Release
    // further down.
    Service().ShareCustomLvl(level, [&outcome](bool ok) { outcome = ok; });
    engine_.Step(30);
    EXPECT_FALSE(outcome.has_value()) << "no answer while the start-up check runs";
    // Lowered first, so that a check asked for from here on goes straight through. Release then
    // starts the held one on the inner database.
    db_->holdCheck = false;
    db_->Release();
    EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, std::optional<bool>(true));
    EXPECT_TRUE(Logged("[OnlineDb] upload success"));
    EXPECT_FALSE(Logged("[OnlineDb] upload fail reason=not init db yet"));
}

TEST_F(SharingService, OnlyOneQueryRunsAtATime) {
    StartOnline();
    Put("a", LevelJson("A", 4, 1));
    // A held read keeps the first download running, so the other two requests, one at once and one
    // 20 steps later, both fall into it. A read is counted before it is held, so gets shows those
    // that were asked for.
    db_->holdGets = true;
    Service().DownloadCustomLevels();
    Service().DownloadCustomLevels();
    engine_.Step(20);
    Service().DownloadCustomLevels();
    EXPECT_EQ(db_->gets, 1);
    EXPECT_TRUE(Service().IsDownloading());
    db_->ReleaseGets();
    ASSERT_TRUE(StepUntil([] { return !Service().IsDownloading(); }));
    EXPECT_TRUE(Logged("[OnlineDb] download success"));
    ASSERT_EQ(Online().listLevels.size(), 1u);
    EXPECT_EQ(Online().listLevels[0]->uid, "a");
}

TEST_F(SharingService, NoQueryWithinADayOfTheLastBatch) {
    StartOnline();
    Put("a", LevelJson("A", 4, 1));
    Download();
    ASSERT_FALSE(Online().lastTimeDownload.empty());
    // Both checks below compare with this count: 23 hours after the batch no read is added, and at
    // exactly 24 hours one is, so the day's limit itself already counts as due.
    const int gets = db_->gets;
    HoursAfterLastDownload(23.0);
    Download();
    EXPECT_EQ(db_->gets, gets);
    HoursAfterLastDownload(24.0);
    Download();
    EXPECT_EQ(db_->gets, gets + 1);
}

TEST_F(SharingService, AFailedDownloadKeepsTheBatchAndTheNextShowingTriesAgain) {
    StartOnline();
    Put("a", LevelJson("A", 4, 1));
    Download();
    // This copies the pointers, so the comparison after the failure asks for the very same level
    // objects, not merely equal ones.
    const game::CustomLevelList batch = Online().listLevels;
    const std::string when = Online().lastTimeDownload;
    const std::size_t updates = db_->updates.size();
    Put("b", LevelJson("B", 4, 0));
    // Past the day's limit, so the download really asks the database and meets the failure set
    // next.
    HoursAfterLastDownload(25.0);
    db_->failNextGet = "connection refused";
    Download();
    EXPECT_TRUE(Logged("[OnlineDb] download fail reason=connection refused"));
    EXPECT_EQ(Online().listLevels, batch);
    EXPECT_EQ(Online().lastTimeDownload, when);
    EXPECT_EQ(db_->updates.size(), updates) << "no sort numbers rewritten";
    EXPECT_FALSE(Service().IsDownloading());

    // The clock is not moved again: the failed download left the old time in place, so one is
    // still due, and the hook is spent.
    Download();
    ASSERT_EQ(Online().listLevels.size(), 2u);
    EXPECT_EQ(Online().listLevels[0]->uid, "b");
}

TEST_F(SharingService, TheDeliveredBatchAndOnlyItGetsNewSortNumbers) {
    StartOnline();
    // The sort numbers are 0, 1000, up to 29000 for k100 to k129. A batch holds 25 levels, so k100
    // to k124 are delivered and k125, with 25000, is the first left out.
    for (int i = 0; i < 30; ++i) Put(Numbered("k", 100 + i), LevelJson(Numbered("L", i), 4, i * 1000));
    Download();
    ASSERT_EQ(Online().listLevels.size(), 25u);
    std::set<std::string> expected;
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(Online().listLevels[static_cast<std::size_t>(i)]->uid, Numbered("k", 100 + i))
            << "the smallest sort numbers, in their order";
        expected.insert(Numbered("k", 100 + i) + "/magicNumber");
    }
    // All 25 numbers go out in one multi-path update. Its paths, such as k100/magicNumber, reach
    // down to the number alone; a path ending at the level would replace the whole node.
    ASSERT_EQ(db_->updates.size(), 1u);
    std::set<std::string> paths;
    for (const auto& [path, value] : db_->updates[0]) {
        paths.insert(path);
        ASSERT_TRUE(value.is_number_integer());
        EXPECT_GE(value.get<int64_t>(), 0);
        EXPECT_LT(value.get<int64_t>(), 2147483647);
    }
    EXPECT_EQ(paths, expected);
    engine_.Step(5);
    const Json all = Node("custom-levels");
    ASSERT_EQ(all.size(), 30u) << "no node was made or lost";
    for (int i = 0; i < 30; ++i) {
        const std::string key = Numbered("k", 100 + i);
        EXPECT_EQ(all[key]["name"], Numbered("L", i)) << "the level is whole";
        // The number delivered levels must hold is taken from the recorded update: k124 has a new
        // one, while k125 still has 25000.
        const Json expectedNumber = i < 25 ? db_->updates[0][key + "/magicNumber"] : Json(i * 1000);
        EXPECT_EQ(all[key]["magicNumber"], expectedNumber) << "delivered: the new number; else untouched";
    }
}

TEST_F(SharingService, AnEmptyAnswerKeepsTheBatchAndWritesNothing) {
    StartOnline();
    Download();
    EXPECT_TRUE(Logged("[OnlineDb] download success"));
    EXPECT_TRUE(Online().listLevels.empty());
    EXPECT_TRUE(Online().lastTimeDownload.empty()) << "a download is still due";
    EXPECT_TRUE(db_->updates.empty());
    EXPECT_TRUE(Node("custom-levels").is_null());

    // A stored batch whose levels are gone from the database: nothing is made of their keys.
    Online().listLevels.push_back(std::make_shared<game::CustomLevelDataItem>());
    Online().listLevels.back()->uid = "gone";
    // Without a time of the last batch the download is due, so the empty answer is really read and
    // not skipped by the day's limit.
    Online().lastTimeDownload.clear();
    Download();
    // The batch survives an empty answer, yet its key must not be written: an update of
    // gone/magicNumber would create a node holding nothing but a number.
    EXPECT_EQ(Online().listLevels.size(), 1u);
    EXPECT_TRUE(db_->updates.empty());
    EXPECT_TRUE(Node("custom-levels/gone").is_null());
}

TEST(SharedLevelsDatabase, TheCommandLineThenTheSettingNameTheServerElseTheDeviceKeepsThem) {
    engine::MemorySettingsStore settings;
    game::GameConfig config;
    config.sharedLevelsFile = "/tmp/nowhere/shared-levels.db";
    const struct {
        const char* name;
        std::string commandLine, setting;
        bool embedded;
        std::string address;
    } cases[] = {
        {"neither", "", "", true, "/tmp/nowhere/shared-levels.db"},
        {"the setting", "", "http://levels.example:8080", false, "http://levels.example:8080"},
        {"the command line wins", "http://127.0.0.1:9000", "http://levels.example:8080", false,
         "http://127.0.0.1:9000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sources are written in each round, empty strings included, so no address is carried
        // over from the case before.
        config.dbUrl = c.commandLine;
        settings.SetString(game::SharedLevelsDatabase::SETTING_DB_URL, c.setting);
        const game::SharedLevelsDatabase db = game::SharedLevelsDatabase::Open(config, &settings);
        ASSERT_NE(db.database, nullptr);
        EXPECT_EQ(db.embedded, c.embedded);
        EXPECT_EQ(db.address, c.address);
    }
    // A setting that is not an address: the start-up check says so, and the service stays off.
    config.dbUrl.clear();
    settings.SetString(game::SharedLevelsDatabase::SETTING_DB_URL, "levels.example");
    // The object Open returns is a temporary that lives until the end of this statement, so the
    // database is still there while AwaitResult waits for the check.
    const auto check =
        test::AwaitResult(game::SharedLevelsDatabase::Open(config, &settings).database->CheckAvailability());
    EXPECT_EQ(check.status, engine::db::DbStatus::UnavailableInvalid);
}

TEST_F(SharingService, AServerThatIsDownFailsTheUploadAndTheDownloadWithItsReason) {
    game::GameConfig config;
    config.adsOffline = true;
    config.dbUrl = "http://127.0.0.1:1";  // nothing listens there
    Launch(config);
    // The service exists only once Launch has run, and the log is hooked up before the menu is
    // entered so that the lines of the start-up are caught too.
    game::MyOnlineDb::Instance->log = [this](const std::string& line, bool) { log_.push_back(line); };
    EnterMenu();
    ASSERT_TRUE(StepUntil([] { return Service().IsReady(); })) << "a server is not asked at start-up";
    const Level level = AddLevel("Sky", EligibleBlocks());
    EXPECT_FALSE(Share(level));
    EXPECT_TRUE(level->uid.empty());
    Download();
    const auto starts = [this](const std::string& prefix) {
        // A match at position 0 means the line starts with the prefix. Only the prefix is
        // compared, since the rest is the connection's own error text.
        return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(starts("[OnlineDb] upload fail reason=")) << ::testing::PrintToString(log_);
    EXPECT_TRUE(starts("[OnlineDb] download fail reason="));
    EXPECT_TRUE(Online().listLevels.empty());
}

TEST_F(SharingService, AServerAnsweringWithAPageIsAFailedShareAndTheLevelKeepsNoKey) {
    // A captive portal: every request is answered 200 with its sign-in page.
    httplib::Server portal;
    std::mutex mutex;
    std::vector<std::string> signatures;
    const auto page = [&](const httplib::Request& request, httplib::Response& response) {
        {
            // The handler runs on the server's threads, so the list is guarded while requests may
            // still come in.
            const std::lock_guard lock(mutex);
            signatures.push_back(request.method + " " + request.get_header_value("Authorization"));
        }
        response.set_content("<!doctype html><title>Sign in to the Wi-Fi</title>", "text/html");
    };
    portal.Get(".*", page).Put(".*", page).Patch(".*", page);
    // The port is chosen before the thread starts, because the game's configuration needs it in
    // the address.
    const int port = portal.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { portal.listen_after_bind(); });

    game::GameConfig config;
    config.adsOffline = true;
    config.dbUrl = "http://127.0.0.1:" + std::to_string(port);
    Launch(config);
    game::MyOnlineDb::Instance->log = [this](const std::string& line, bool) { log_.push_back(line); };
    EnterMenu();
    ASSERT_TRUE(StepUntil([] { return Service().IsReady(); }));
    const Level level = AddLevel("Sky", EligibleBlocks());
    const std::string stored = Stored();
    // The answer has status 200, so success cannot be judged by the status alone: the body is a
    // page and not the JSON a database would send.
    EXPECT_FALSE(Share(level));
    EXPECT_TRUE(level->uid.empty());
    EXPECT_EQ(Stored(), stored);
    // Stopping and joining come before signatures is read: after the join no handler can add to
    // the list, so the checks below need no lock.
    portal.stop();
    serving.join();

    // The write went out signed with the device's secret, kept in its settings; nothing logged holds it.
    const std::string secret = engine_.Settings()->GetString(game::DeviceSecret::KEY_DEVICE_SECRET);
    ASSERT_TRUE(game::DeviceSecret::IsSecret(secret)) << secret;
    ASSERT_FALSE(signatures.empty());
    // The first request of all is the upload's PUT, which also shows that nothing was asked of the
    // server during start-up.
    EXPECT_EQ(signatures.front(), "PUT Bearer " + secret);
    for (const std::string& line : log_) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(SharingService, TheEmbeddedDatabaseStartsWithSampleLevelsOnce) {
    // The process id in the name keeps test processes running side by side from sharing a file. A
    // leftover of the same name is removed below, or the first run would find it already seeded.
    const std::filesystem::path file =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("samples-" + std::to_string(::getpid()) + ".db");
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    // Each round starts the game anew with its own engine and settings and cleared static state.
    // The database file is all that is meant to carry over, so the missing seeding line in the
    // second round must be due to the file.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        game::ResetStaticState();
        engine::Engine engine;
        engine::MemorySettingsStore settings;
        engine.SetSettings(&settings);
        game::GameConfig config;
        config.adsOffline = true;
        config.sharedLevelsFile = file.string();
        game::SetUpGame(engine, config);
        std::vector<std::string> lines;
        game::MyOnlineDb::Instance->log = [&lines](const std::string& line, bool) { lines.push_back(line); };
        const auto step = [&engine] {
            // The database completes its work on its own thread, so a tick alone is not enough:
            // the short sleep gives that thread time. With 10000 steps at most, each wait lasts at
            // least ten seconds before it gives up.
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        for (int i = 0; i < 10000 && !game::MyOnlineDb::Instance->IsReady(); ++i) step();
        ASSERT_TRUE(game::MyOnlineDb::Instance->IsReady());
        const bool seeded = std::find(lines.begin(), lines.end(), "[OnlineDb] seeded 5 sample levels") != lines.end();
        EXPECT_EQ(seeded, run == 0) << "only the first use of the file seeds it";
        game::MyOnlineDb::Instance->DownloadCustomLevels();
        for (int i = 0; i < 10000 && game::MyOnlineDb::Instance->IsDownloading(); ++i) step();
        const auto& batch = game::MyStorage::Instance->OnlineLevelData().listLevels;
        // Five levels in both rounds: seeding a second time under new keys would give ten.
        ASSERT_EQ(batch.size(), 5u);
        for (const auto& level : batch) {
            EXPECT_EQ(level->author, "Upbounce");
            EXPECT_TRUE(level->IsEligibleShare()) << level->name;
            EXPECT_EQ(level->uid.rfind("sample-", 0), 0u) << level->uid;
            EXPECT_TRUE(engine::db::DbPath::IsValidKey(level->uid));
        }
    }
    // The static state of the last round is dropped before the file is removed.
    game::ResetStaticState();
    std::filesystem::remove(file);
}

}  // namespace
