/*
 * Plays the built-in sample levels through the running game to prove that each can be shared and
 * won. A sample is first checked as upload JSON, then rebuilt as a custom level and started in
 * preview mode, where frames are ticked until the pass or fail popup is on top. The samples share
 * one engine, so each round must be back at the menu before the next starts.
 */
#include <gtest/gtest.h>

#include "engine/data/JsonRecord.h"
#include "game/content/online/SampleSharedLevels.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/editor/PreviewModeController.h"
#include "game/online/SharedLevelValidator.h"
#include "game/ui/PopupPlayFail.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;

class SampleLevels : public EditorFixture {};

TEST_F(SampleLevels, EachMayBeSharedAndIsWonByBouncingStraightUp) {
    Start();
    const auto samples = game::SampleSharedLevels();
    ASSERT_GE(samples.size(), 5u);
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(sample.author, "Upbounce");
        // CheckUpload returns an optional problem text, so false means nothing was found wrong.
        EXPECT_FALSE(game::SharedLevelValidator::CheckUpload(nlohmann::ordered_json::parse(engine::ToJsonText(sample))))
            << "a level-share server would take it";
        auto level = std::make_shared<game::CustomLevelDataItem>();
        level->name = sample.name;
        level->listBlocks = sample.listBlocks;
        level->author = sample.author;
        EXPECT_TRUE(level->IsEligibleShare());
        EXPECT_GE(level->TotalStars(), 3);

        game::PreviewModeController::LevelData = level;
        game::GameModeController::StartGame(game::GameMode::PreviewLevel, game::NavGameMode::CustomOnline);
        engine_.Tick();
        bool won = false, lost = false;
        // Stops at the first outcome or after 3600 ticks, a minute at 60 frames a second.
        for (int frame = 0; frame < 60 * 60 && !won && !lost; ++frame) {
            engine_.Tick();
            won = Top<game::PopupPlayPassPreviewMode>() != nullptr;
            lost = !won && Top<game::PopupPlayFail>() != nullptr;
        }
        EXPECT_TRUE(won) << (lost ? "the body died" : "no outcome within a minute");
        game::GameModeController::ExitGame();
        ASSERT_TRUE(StepUntilScene(menutest::kMenu));
        engine_.Step(30);
    }
}

}  // namespace
