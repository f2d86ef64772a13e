/*
 * Runs the whole game on a real SQLite settings file and makes its writes fail by holding an
 * exclusive transaction from a second connection. A record set under the lock must bring up the
 * notice, which has to survive the change from menu to gameplay. Once the lock is gone, the
 * engine's own retry must hide the notice and store the record.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/SqliteSettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/content/ModeTable.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/UnsavedProgressNotice.h"
#include "tests/engine/data/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);

/// The real game on a settings file that another program can lock.
class UnsavedProgressNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameModeController::CurrentMode = game::GameMode::Normal;
        game::GameModeController::CurrentNavMode = game::NavGameMode::None;
        game::MainMenuScreen::ResetPlayingBgMusic();
        // Comes before SetUpGame, so the game is set up with this store already in place.
        engine_.SetSettings(store_.get());
        game::SetUpGame(engine_, {.adsOffline = true});
        for (int i = 0; i < 600 && engine_.ActiveScene() != kMenu; ++i) engine_.Tick();
        ASSERT_EQ(engine_.ActiveScene(), kMenu);
    }
    void TearDown() override {
        // Frees the file even when a test stopped halfway, before the members are destroyed.
        Unlock();
        // A test's renderer is a local and gone by now, so the UI must not keep measuring with it.
        engine_.ui().SetMeasureRenderer(nullptr);
        game::MainMenuScreen::ResetPlayingBgMusic();
        game::GameModeController::CurrentNavMode = game::NavGameMode::None;
    }

    void Lock() {
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other_), SQLITE_OK);
        // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement.
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Unlock() {
        // A null handle means nothing is locked, so TearDown can call this again after the test
        // did.
        if (other_ == nullptr) return;
        sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
    }
    /// The notice's label when it is shown, else null.
    [[nodiscard]] const engine::Text* ShownNotice() const {
        const engine::GameObject* label = engine_.Find("UnsavedProgressCanvas/Notice/Label");
        // Hiding a parent of the label counts as hidden too.
        if (label == nullptr || !label->ActiveInHierarchy()) return nullptr;
        return label->GetComponent<engine::Text>();
    }

    // Members are destroyed in reverse order: the engine goes before the store it points to, and
    // the store before its folder.
    settingstest::TempFolder folder_;
    fs::path file_ = folder_.Path() / "settings.db";
    std::unique_ptr<engine::SqliteSettingsStore> store_ =
        std::make_unique<engine::SqliteSettingsStore>(file_, [](const std::string&) {});
    engine::Engine engine_;
    sqlite3* other_ = nullptr;
};

TEST_F(UnsavedProgressNoticeTest, ShowsWhileWritesFailOverEverySceneAndGoesOnceARetrySucceeds) {
    EXPECT_EQ(ShownNotice(), nullptr);
    Lock();
    game::MyStorage::Instance->SetEndlessRecord(120);
    engine_.Tick();
    const engine::Text* notice = ShownNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text, "Progress not saved");

    game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    for (int i = 0; i < 120 && engine_.ActiveScene() != kGameplay; ++i) engine_.Tick();
    ASSERT_EQ(engine_.ActiveScene(), kGameplay);
    EXPECT_NE(ShownNotice(), nullptr) << "it outlives the scene load";

    engine_.Step(60);  // the scene loader's cover fades out
    backends::HeadlessRenderer renderer(540, 960);
    engine_.Render(renderer);
    const fs::path shots = fs::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(renderer.SavePng((shots / "progress-not-saved.png").string()));

    Unlock();
    // At 60 frames a second this is 2.5 s, enough for one retry.
    engine_.Step(150);  // the engine retries on its own, about every two seconds
    EXPECT_EQ(ShownNotice(), nullptr);
    // A second store reads the file itself, so the value must have reached the disk and not just
    // the game's memory.
    EXPECT_EQ(engine::SqliteSettingsStore(file_, [](const std::string&) {}).GetInt("KEY_ENDLESS_RECORD"), 120);
}

}  // namespace
