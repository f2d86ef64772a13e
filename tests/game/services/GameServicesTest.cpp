/*
 * Tests signing in and leaderboards at three levels. First the service runs over a recording fake
 * whose sign-in the test answers by hand, which shows what the service asks for and when it stays
 * silent. Then it runs over the local client, with in-memory stores and a fixed clock, to check
 * how scores are stored, ordered, trimmed, moved and shown. Last, the whole game is started to see
 * the parts wired together. Throughout, clients and stores must be set before the first engine
 * step, because the sign-in begins there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/SceneIdEnum.h"
#include "game/services/GameServiceIds.h"
#include "game/services/MyGameServices.h"
#include "game/standins/gameservices/LocalGameServices.h"
#include "game/standins/gameservices/LocalLeaderboardScreen.h"
#include "tests/game/services/TapSupport.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameServiceIds;
using game::LocalGameServices;
using game::MyGameServices;
using game::SignInStatus;
using uitest::Tap;

// ---------------------------------------------------------------- the service's rules

/// Records what the service asks of it; the test answers the sign-in.
class FakeGameServices final : public engine::Component, public game::IGameServicesClient {
public:
    // One posted score as the client received it.
    struct Report {
        std::string leaderboardId;
        int64_t score = 0;
        bool withCallback = false;
    };
    // Holds the set-up and sign-in calls in order. Scores and leaderboards go to their own lists,
    // so this one stays at four entries however much is posted.
    std::vector<std::string> calls;
    std::vector<Report> reports;
    std::vector<std::string> shownLeaderboards;
    // The callback from the latest Authenticate, empty until then. It stays callable after use, so
    // a test can answer twice and see that the second answer is ignored.
    std::function<void(SignInStatus)> answer;

    void Initialize() override { calls.push_back("Initialize"); }
    void SetDebugLogEnabled(bool enabled) override { calls.push_back(enabled ? "DebugLogOn" : "DebugLogOff"); }
    void Activate() override { calls.push_back("Activate"); }
    void Authenticate(game::SignInInteractivity interactivity, std::function<void(SignInStatus)> onStatus) override {
        // Through a view: GCC 12's optimiser warns, wrongly, about a copy of the ternary's shorter literal.
        const std::string_view call =
            interactivity == game::SignInInteractivity::CanPromptOnce ? "AuthenticatePromptOnce" : "AuthenticateOther";
        calls.emplace_back(call);
        answer = std::move(onStatus);
    }
    void ReportScore(std::string_view id, int64_t score, std::function<void(bool)> onReported) override {
        // Converting the callback to bool records whether one was given without ever calling it.
        reports.push_back({std::string(id), score, static_cast<bool>(onReported)});
    }
    void ShowLeaderboardUI(std::string_view id) override { shownLeaderboards.emplace_back(id); }
};

// The service alone with the fake client, already started and waiting for its sign-in answer when
// a test begins.
class MyGameServicesRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& obj = engine_.CreateObject("GameServices");
        client_ = &obj.AddComponent<FakeGameServices>();
        services_ = &obj.AddComponent<MyGameServices>();
        services_->client = client_;
        // The service starts in this step and calls the client at once, so the client had to be
        // assigned first.
        engine_.Step(1);
    }
    engine::Engine engine_;
    FakeGameServices* client_ = nullptr;
    MyGameServices* services_ = nullptr;
};

TEST_F(MyGameServicesRules, StartSignsInOnceAllowingOnePromptAndNothingIsPostedBeforeTheAnswer) {
    EXPECT_EQ(MyGameServices::Instance.Get(), services_);
    EXPECT_EQ(client_->calls,
              (std::vector<std::string>{"Initialize", "DebugLogOn", "Activate", "AuthenticatePromptOnce"}));
    EXPECT_FALSE(services_->SignedIn());
    // Requests made before the answer are dropped, not queued: after the sign-in below, the only
    // report is the one for 42.
    services_->PostScore("board", 10);
    services_->ShowLeaderboard();
    EXPECT_TRUE(client_->reports.empty());
    EXPECT_TRUE(client_->shownLeaderboards.empty());

    client_->answer(SignInStatus::Success);
    EXPECT_TRUE(services_->SignedIn());
    services_->PostScore("board", 42);
    ASSERT_EQ(client_->reports.size(), 1u);
    EXPECT_EQ(client_->reports[0].leaderboardId, "board");
    EXPECT_EQ(client_->reports[0].score, 42);
    EXPECT_FALSE(client_->reports[0].withCallback) << "the outcome is not awaited";
    services_->ShowLeaderboard();
    EXPECT_EQ(client_->shownLeaderboards, std::vector<std::string>{GameServiceIds::leaderboard_endless_distance()});

    // Answers through the same stored callback again; a late cancel must not sign the player out.
    client_->answer(SignInStatus::Canceled);
    EXPECT_TRUE(services_->SignedIn()) << "the first answer is final";
    EXPECT_EQ(client_->calls.size(), 4u) << "no second attempt";
}

TEST_F(MyGameServicesRules, EveryOtherAnswerLeavesThePlayerSignedOutForGood) {
    for (const SignInStatus status : {SignInStatus::Canceled, SignInStatus::NotReady, SignInStatus::InternalError}) {
        // The first answer is final, so every status needs a fresh client and service.
        engine::GameObject& obj = engine_.CreateObject("Other");
        auto& client = obj.AddComponent<FakeGameServices>();
        auto& services = obj.AddComponent<MyGameServices>();
        services.client = &client;
        engine_.Step(1);
        client.answer(status);
        // A success that follows a refusal comes too late and must change nothing.
        client.answer(SignInStatus::Success);
        EXPECT_FALSE(services.SignedIn());
        services.PostScore("board", 5);
        services.ShowLeaderboard();
        EXPECT_TRUE(client.reports.empty());
        EXPECT_TRUE(client.shownLeaderboards.empty());
    }
}

TEST(GameServiceIdsTest, LeaderboardIdIsASettingWithADefault) {
    // Declared before the engine, which is given a pointer to it, so that it is destroyed after
    // the engine.
    engine::MemorySettingsStore settings;
    engine::Engine engine;
    EXPECT_EQ(GameServiceIds::leaderboard_endless_distance(), "CgkI0000000000EAIQAQ") << "no store attached";
    engine.SetSettings(&settings);
    // The id is looked up on each call, so a changed setting takes effect at once; a store without
    // the key gives the default.
    EXPECT_EQ(GameServiceIds::leaderboard_endless_distance(), GameServiceIds::DEFAULT_LEADERBOARD_ENDLESS_ID);
    EXPECT_TRUE(settings.Keys().empty()) << "the default is read, not stored";
    settings.SetString(GameServiceIds::SETTING_LEADERBOARD_ENDLESS_ID, "CgkIabcdefghijEAIQBw");
    EXPECT_EQ(GameServiceIds::leaderboard_endless_distance(), "CgkIabcdefghijEAIQBw");
    settings.SetString(GameServiceIds::SETTING_LEADERBOARD_ENDLESS_ID, "");
    EXPECT_EQ(GameServiceIds::leaderboard_endless_distance(), GameServiceIds::DEFAULT_LEADERBOARD_ENDLESS_ID);
}

// ---------------------------------------------------------------- the local game services

/// The local client under the service, on a fixed day.
class LocalGameServicesTest : public ::testing::Test {
protected:
    static constexpr const char* kBoard = "CgkIboard";

    // Puts the service and the local client on one object but runs no step, so a test can still
    // look at the state before sign-in. The switch, the score store and the clock are set here
    // because the client needs them once it starts.
    void Build(bool refuse) {
        engine_.SetSettings(&settings_);
        engine::GameObject& obj = engine_.CreateObject("GameServices");
        local_ = &obj.AddComponent<LocalGameServices>();
        local_->refuseSignIn = refuse;
        local_->scoreStore = &scores_;
        local_->clock = [] {
            using namespace std::chrono;
            // Noon UTC is still 3 May in time zones less than twelve hours away, so the expected
            // date does not hang on the machine's zone.
            return system_clock::time_point(sys_days{year{2025} / May / 3}) + hours{12};
        };
        services_ = &obj.AddComponent<MyGameServices>();
        services_->client = local_;
    }
    // Reads the scores back through the client in its own order and drops the dates.
    [[nodiscard]] std::vector<int64_t> StoredScores() const {
        std::vector<int64_t> scores;
        for (const auto& e : local_->Scores(kBoard)) scores.push_back(e.score);
        return scores;
    }
    [[nodiscard]] game::LocalLeaderboardScreen* Screen() const { return local_->Screen(); }

    // Both stores come before the engine, so they outlive the components that point to them.
    engine::MemorySettingsStore settings_;  // the player's saved data
    engine::MemorySettingsStore scores_;    // the stand-in's own score store
    engine::Engine engine_;
    LocalGameServices* local_ = nullptr;
    MyGameServices* services_ = nullptr;
};

TEST_F(LocalGameServicesTest, RefusedSignInPostsAndShowsNothing) {
    Build(true);
    // Twice the 60 steps within which an accepted sign-in is answered, so the refusal has surely
    // arrived.
    engine_.Step(120);
    EXPECT_FALSE(services_->SignedIn());
    services_->PostScore(kBoard, 120);
    services_->ShowLeaderboard();
    // Goes past the service straight to the client, which must refuse by itself when nobody is
    // signed in.
    local_->ShowLeaderboardUI(kBoard);
    EXPECT_FALSE(scores_.HasKey(kBoard));
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->IsOpen());
}

TEST_F(LocalGameServicesTest, SignedInScoresAreStoredAndListedBestFirstIncludingLowerOnes) {
    Build(false);
    // The local client answers after the 30th step and by the 60th, so both sides of the wait are
    // seen.
    engine_.Step(30);
    EXPECT_FALSE(services_->SignedIn()) << "the answer takes a moment";
    engine_.Step(30);
    ASSERT_TRUE(services_->SignedIn());
    // The repeated 300 and the lower 50 must both be kept: every posted score is an entry, not
    // just a new best.
    for (const int score : {120, 300, 50, 300}) services_->PostScore(kBoard, score);
    EXPECT_EQ(StoredScores(), (std::vector<int64_t>{300, 300, 120, 50}));
    ASSERT_FALSE(local_->Scores(kBoard).empty());
    EXPECT_EQ(local_->Scores(kBoard).front().date, "2025-05-03");
    // The first 40 characters fix the stored form: best score first, and score before date. The
    // cut falls inside the date.
    EXPECT_EQ(scores_.GetString(kBoard).substr(0, 40), R"({"scores":[{"score":300,"date":"2025-05-)");

    local_->ShowLeaderboardUI(kBoard);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsOpen());
    EXPECT_EQ(Screen()->ShownScoreLabels(), (std::vector<std::string>{"300m", "300m", "120m", "50m"}));
    // Finds what a press in the middle of the screen would hit.
    const engine::GameObject* hit =
        engine_.ui().RaycastTopmost({engine_.ScreenWidth() * 0.5f, engine_.ScreenHeight() * 0.5f});
    ASSERT_NE(hit, nullptr);
    // The hit may be a deeply nested element, so the walk goes up to the top object, whose name
    // tells which canvas took the press.
    const engine::GameObject* root = hit;
    while (root->ParentObject() != nullptr) root = root->ParentObject();
    EXPECT_EQ(root->name, "LocalLeaderboardCanvas") << "presses land on the screen, not beneath it";
    ASSERT_NE(Screen()->CloseButton(), nullptr);
    Tap(engine_, Screen()->CloseButton()->gameObject());
    // Closing hides the screen but keeps the object, so it can still be asked whether it is open.
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->IsOpen());
}

TEST_F(LocalGameServicesTest, OnlyTheBestScoresAreKeptAndADamagedRecordIsReplaced) {
    Build(false);
    engine_.Step(60);
    // JSON cut off in the middle. It reads as an empty list, and the next report writes a whole
    // record over it.
    scores_.SetString(kBoard, "{\"scores\":[{\"score\":\"high\"");
    EXPECT_TRUE(local_->Scores(kBoard).empty());
    bool accepted = false;
    local_->ReportScore(kBoard, 7, [&](bool ok) { accepted = ok; });
    // Gives the client a step in which to deliver its callback.
    engine_.Step(1);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(StoredScores(), std::vector<int64_t>{7});
    // With the 7 from above, 13 scores were sent: 7 and 10 to 120. The ten best run from 120 down
    // to 30, so 20, 10 and 7 are dropped.
    for (int score = 1; score <= 12; ++score) services_->PostScore(kBoard, score * 10);
    const std::vector<int64_t> scores = StoredScores();
    ASSERT_EQ(scores.size(), LocalGameServices::kMaxScores);
    EXPECT_EQ(scores.front(), 120);
    EXPECT_EQ(scores.back(), 30);
}

// The player's saved data (the KEY_ keys) holds only the player's own records; the stand-in
// keeps its scores in a store of its own.
TEST_F(LocalGameServicesTest, ScoresStayOutOfThePlayersSavedData) {
    Build(false);
    engine_.Step(60);
    for (const int score : {40, 90}) services_->PostScore(kBoard, score);
    EXPECT_EQ(StoredScores(), (std::vector<int64_t>{90, 40}));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(settings_.Keys().empty()) << settings_.Keys().front();
}

TEST_F(LocalGameServicesTest, ScoresFromThePlayersDataMoveToTheScoreStoreOnceAndNoneIsLost) {
    // The old key is a prefix plus the board id, and the part after the prefix becomes the key in
    // the score store, as "other" shows below.
    const std::string oldKey = "KEY_LEADERBOARD_" + std::string(kBoard);
    settings_.SetString(oldKey, R"({"scores":[{"score":300,"date":"2025-04-01"},{"score":120,"date":"2025-04-02"}]})");
    settings_.SetString("KEY_LEADERBOARD_other", R"({"scores":[{"score":7,"date":"2025-04-03"}]})");
    settings_.SetString("KEY_LEADERBOARD_broken", "{\"scores\":[{");  // unreadable: left for recovery
    settings_.SetInt("KEY_ENDLESS_RECORD", 300);
    Build(false);
    // No step has run yet, so reading the scores is enough to bring the old ones over.
    EXPECT_EQ(StoredScores(), (std::vector<int64_t>{300, 120}));
    EXPECT_EQ(local_->Scores("other").size(), 1u);
    EXPECT_FALSE(settings_.HasKey(oldKey));
    EXPECT_FALSE(settings_.HasKey("KEY_LEADERBOARD_other"));
    EXPECT_TRUE(settings_.HasKey("KEY_LEADERBOARD_broken"));
    EXPECT_EQ(settings_.GetInt("KEY_ENDLESS_RECORD"), 300) << "the player's own records stay where they are";
    engine_.Step(60);
    // The moved scores behave like any others: the new 200 is sorted in between 300 and 120.
    services_->PostScore(kBoard, 200);
    EXPECT_EQ(StoredScores(), (std::vector<int64_t>{300, 200, 120}));

    // A move whose removal from the player's data failed is finished later without doubling.
    settings_.SetString(oldKey, R"({"scores":[{"score":300,"date":"2025-04-01"}]})");
    engine::GameObject& again = engine_.CreateObject("GameServicesAgain");
    auto& next = again.AddComponent<LocalGameServices>();
    next.scoreStore = &scores_;
    engine_.Step(1);
    EXPECT_FALSE(settings_.HasKey(oldKey));
    EXPECT_EQ(next.Scores(kBoard).size(), 3u);
}

// A date that parses loses its leading zero and gets a month name. Month 13 or a plain word cannot
// be parsed and is shown unchanged.
TEST(LocalLeaderboardScreenTest, DatesReadAsDayMonthYearAndOddOnesAsStored) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    for (const Case& c : {Case{"2025-05-03", "3 May 2025"}, Case{"1999-12-31", "31 Dec 1999"},
                          Case{"2025-13-01", "2025-13-01"}, Case{"yesterday", "yesterday"}, Case{"", ""}}) {
        EXPECT_EQ(game::LocalLeaderboardScreen::FormatDate(c.stored), c.shown) << c.stored;
    }
    EXPECT_EQ(game::LocalLeaderboardScreen::FormatScore(123), "123m");
}

// ---------------------------------------------------------------- in the game

class GameServicesInGame : public test::GameFixture {};

TEST_F(GameServicesInGame, TheGameSignsInAndItsLeaderboardScreenLooksFinished) {
    StartGame();
    ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
    MyGameServices* services = MyGameServices::Instance.Get();
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(services->SignedIn());
    const std::string board = GameServiceIds::leaderboard_endless_distance();
    for (const int score : {87, 412, 156, 23, 268, 1045, 64}) services->PostScore(board, score);
    services->ShowLeaderboard();
    auto* local = engine_.FindComponent<LocalGameServices>();
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->Screen(), nullptr);
    ASSERT_TRUE(local->Screen()->IsOpen());
    ASSERT_FALSE(local->Screen()->ShownScoreLabels().empty());
    // Scores must be ordered as numbers: compared as text, "1045" would come after "87".
    EXPECT_EQ(local->Screen()->ShownScoreLabels().front(), "1045m");
    engine_.Step(30);

    backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
    ASSERT_TRUE(renderer.Valid());
    engine_.Render(renderer);
    // The renderer is local and dies before the fixture's engine, so the UI must not be left
    // holding a pointer to it.
    engine_.ui().SetMeasureRenderer(nullptr);
    const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // The picture is only written for people to look at; the test checks that saving works, not
    // what it shows.
    ASSERT_TRUE(renderer.SavePng((dir / "leaderboard.png").string()));
}

TEST_F(GameServicesInGame, RefuseSwitchKeepsThePlayerSignedOut) {
    game::GameConfig config;
    // The switch travels from the game's configuration to the local client, so this covers the
    // wiring as well as the refusal.
    config.signInRefused = true;
    StartGame(config);
    ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
    // Reaching the menu does not prove that the answer has come, so more time passes before the
    // check.
    engine_.Step(120);
    ASSERT_NE(MyGameServices::Instance.Get(), nullptr);
    EXPECT_FALSE(MyGameServices::Instance->SignedIn());
}

}  // namespace
