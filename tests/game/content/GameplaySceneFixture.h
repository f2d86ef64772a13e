#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/content/ModeTable.h"
#include "game/content/base/Blocks.h"
#include "game/flow/GameModeController.h"
#include "tests/support/Fingers.h"
#include "tests/support/GameFixture.h"

namespace gameplay_scene_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Id = game::BuildingBlockId;

/// Counts what the body reports; builds nothing, so the test lays out its own blocks.
class CountingMode : public engine::Component, public game::IGameMode {
public:
    void OnFail() override { ++fails; }
    void OnSuccess() override { ++wins; }
    void OnCollectStar() override { ++stars; }
    int fails = 0, wins = 0, stars = 0;
};

inline const engine::Template kCountingMode("CountingMode",
                                            [](GameObject& root) { root.AddComponent<CountingMode>(); });

inline constexpr int kKindCount = 15;

/// The real gameplay scene, entered the way the game enters it, with a mode that builds nothing.
class GameplaySceneFixture : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::ModeTable() = {{game::GameMode::Normal, &kCountingMode}};
        StartGame();
        game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
        engine_.Step(2);
    }

    /// A block of a kind placed as a level places it: its template's own placement, then a position.
    /// A kind without a template fails the test and gets an empty object in its place.
    GameObject& Place(Id id, Vector2 at) {
        const engine::Template* tmpl = game::PlayableBlocks().GetBlock(id);
        EXPECT_NE(tmpl, nullptr) << static_cast<int>(id);
        GameObject& block = tmpl ? engine_.Instantiate(*tmpl, nullptr) : engine_.CreateObject("MissingBlock");
        block.transform().SetPosition({at.x, at.y, 0.0f});
        return block;
    }

    /// The scene's counting mode; a spare one, and a failure, when the scene runs none.
    CountingMode& Mode() {
        const game::GameModeController* host = game::GameModeController::Instance.Get();
        if (auto* mode = host ? dynamic_cast<CountingMode*>(host->CurrentModeController()) : nullptr) return *mode;
        ADD_FAILURE() << "the gameplay scene runs no counting mode";
        return spareMode_;
    }
    CountingMode spareMode_;

    /// A finger press (down) or lift at the middle of a UI object, seen at the next tick.
    void Touch(GameObject& obj, bool down, int finger = 0) {
        if (down) {
            test::Press(engine_, obj, finger);
        } else {
            test::Lift(engine_, obj, finger);
        }
    }

    static std::string ShotPath(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        return (dir / file).string();
    }
};

}  // namespace gameplay_scene_test
