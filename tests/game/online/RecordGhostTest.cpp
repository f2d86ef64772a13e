// A shared level's play counts and races its record's ghost, whose track is made by playing the record's run on a
// game of its own on a worker thread while the player's game goes on (run under ThreadSanitizer in CI).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/editor/PreviewModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/Replay.h"
#include "game/online/SharedLevelRuns.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;

class RecordGhost : public OnlineFixture {
protected:
    /// The shared level "lvl" with a record: a run with no steering, which wins the column of bounce blocks.
    Level PutLevelWithRecord() {
        auto level = std::make_shared<game::CustomLevelDataItem>();
        level->name = "Sky";
        level->uid = "lvl";
        level->listBlocks = EligibleBlocks();
        game::Replay run = game::Replay::FromSteering(game::ReplayIdentity::Custom(level->ContentHash()),
                                                      game::PreviewModeController::kSharedStartSeed,
                                                      std::vector<game::SteerState>(1200, game::SteerState::None));
        run.outcome.won = true;
        Json node = Json::parse(LevelJson("Sky", 4, 10));
        node["record"] = {{"ticks", 1200}, {"holder", "Ann"}, {"replay", run.ToText()}};
        Put("lvl", node.dump());
        return level;
    }
    /// Plays the level as its online card does; the game stands still (as paused) until the ghost came in.
    void PlayFromCard(const Level& level) {
        game::PreviewModeController::LevelData = level;
        game::GameModeController::StartGame(game::GameMode::PreviewLevel, game::NavGameMode::CustomOnline);
        ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
        engine_.SetTimeScale(0.0f);
    }
    static game::PreviewModeController* Preview() {
        return engine::Engine::Current()->FindComponent<game::PreviewModeController>();
    }
    static game::GhostBody* Ghost() { return Preview() != nullptr ? Preview()->Ghost() : nullptr; }
};

TEST_F(RecordGhost, APlayFromTheCardCountsAndRacesTheRecordWhenTheGhostIsOn) {
    StartOnline();
    const Level level = PutLevelWithRecord();
    PlayFromCard(level);
    ASSERT_TRUE(StepUntil([] { return Ghost() != nullptr; }, 20000)) << "the record's track was made";
    engine_.SetTimeScale(1.0f);
    engine_.Step(30);
    game::GhostBody* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->Showing());
    EXPECT_EQ(ghost->PlayedTicks(), Preview()->Recorder().PlayedTicks()) << "it goes with the attempt";
    EXPECT_EQ(Node("custom-levels/lvl/plays").size(), 1u);
}

TEST_F(RecordGhost, WithTheGhostOffNoneIsRaced) {
    StartOnline();
    game::MyStorage::Instance->SetIsGhostOn(false);
    const Level level = PutLevelWithRecord();
    PlayFromCard(level);
    EXPECT_FALSE(StepUntil([] { return Ghost() != nullptr; }, 500));
    EXPECT_EQ(Node("custom-levels/lvl/plays").size(), 1u) << "the play counts all the same";
}

}  // namespace
