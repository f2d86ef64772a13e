#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Blocks.h"
#include "game/content/ModeTable.h"
#include "game/flow/GameModeController.h"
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
    GameObject& Place(Id id, Vector2 at) {
        const engine::Template* tmpl = game::PlayableBlocks().GetBlock(id);
        EXPECT_NE(tmpl, nullptr) << static_cast<int>(id);
        GameObject& block = engine_.Instantiate(*tmpl, nullptr);
        block.transform().SetPosition({at.x, at.y, 0.0f});
        return block;
    }

    CountingMode& Mode() const {
        return *dynamic_cast<CountingMode*>(game::GameModeController::Instance->CurrentModeController());
    }

    /// A finger press (down) or lift at the middle of a UI object, seen at the next tick.
    void Touch(GameObject& obj, bool down, int finger = 0) {
        const std::optional<Vector2> at = engine_.ui().ScreenCenterOf(obj);
        ASSERT_TRUE(at.has_value()) << obj.name;
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
        e.position = *at;
        e.fingerId = finger;
        engine_.input().Push(e);
    }

    static std::string ShotPath(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        return (dir / file).string();
    }
};

}  // namespace gameplay_scene_test
