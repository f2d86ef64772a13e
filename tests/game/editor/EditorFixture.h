#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/ModeTable.h"
#include "game/data/MyStorage.h"
#include "game/editor/EditModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyCamera.h"
#include "game/ui/PopupManager.h"
#include "game/util/MyUtils.h"
#include "tests/game/ui/MenuFixture.h"

namespace editortest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::BuildingBlockId;
using Id = game::BuildingBlockId;
using Level = std::shared_ptr<game::CustomLevelDataItem>;

/// The real game with its real modes, at the menu, with helpers to open the editor on a level
/// of the player's own list and to touch the screen as a finger would (through the input queue).
class EditorFixture : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        game::ModeTable() = game::DefaultModeTable();
    }

    /// Starts the game (advertisements offline unless asked) and runs to the menu.
    void Start(bool adsOffline = true) {
        game::GameConfig config;
        config.adsOffline = adsOffline;
        Launch(config);
        EnterMenu();
    }
    /// Opens the game-modes popup on the own-levels tab from the menu, with the stars it needs.
    void ShowOwnTab() {
        SetStars({3, 3});
        Click("MenuCanvas/BtnPlay");
        engine_.Step(20);
        Click("TabMyLevels");
        engine_.Step(20);
    }
    /// The top popup if it is a P, else null.
    template <class P>
    static P* Top() {
        const auto popups = game::PopupManager::Instance->ActivePopups();
        return popups.empty() ? nullptr : dynamic_cast<P*>(popups.back());
    }
    /// A level appended to the player's list, with these blocks, stored.
    static Level AddLevel(const std::string& name, std::vector<game::CustomLevelBlockDataItem> blocks = {}) {
        game::MyStorage& storage = *game::MyStorage::Instance;
        Level level = storage.CustomLevelData().AddALevel(name);
        level->listBlocks = std::move(blocks);
        storage.SaveCustomLevelData();
        return level;
    }
    /// Opens the editor on a level as its card's edit button does, and waits for the cover to fade.
    void OpenEditor(const Level& level) {
        game::EditModeController::LevelData = level;
        game::GameModeController::StartGame(game::GameMode::EditLevel, game::NavGameMode::CustomLocal);
        engine_.Tick();  // the scene is loaded anew at the end of this frame
        for (int i = 0;
             i < 300 && !(game::EditModeController::Instance && engine_.ActiveScene() == menutest::kGameplay); ++i) {
            engine_.Tick();
        }
        ASSERT_TRUE(game::EditModeController::Instance);
        engine_.Step(40);
    }
    static game::EditModeController& Editor() { return *game::EditModeController::Instance; }
    static float CameraY() { return game::MyCamera::Instance->transform().Position().y; }
    static Vector2 ScreenOf(Vector3 world) {
        return game::MyCamera::Instance->mainCamera->WorldToScreenPoint(world).XY();
    }
    static Vector2 ScreenOf(const GameObject& obj) { return ScreenOf(obj.transform().Position()); }
    /// Screen pixels per world unit.
    static float PixelsPerUnit() { return 960.0f / game::MyUtils::WindowSizeInWorld().y; }
    static GameObject& Block(size_t index) { return *Editor().ListEditBlocks().at(index).block; }
    /// The stored custom levels.
    [[nodiscard]] std::string Stored() const { return settings_.GetString("KEY_CUSTOM_LEVEL_DATA", ""); }

    void Finger(engine::InputEvent::Type type, Vector2 at, int finger = 0) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        e.fingerId = finger;
        engine_.input().Push(e);
    }
    void Down(Vector2 at, int finger = 0) { Finger(engine::InputEvent::Type::PointerDown, at, finger); }
    void Move(Vector2 at, int finger = 0) { Finger(engine::InputEvent::Type::PointerMove, at, finger); }
    void Up(Vector2 at, int finger = 0) { Finger(engine::InputEvent::Type::PointerUp, at, finger); }
    /// A press and a lift `slip` pixels away, a frame apart.
    void Tap(Vector2 at, Vector2 slip = {}) {
        Down(at);
        engine_.Tick();
        Up(at + slip);
        engine_.Step(2);
    }
    /// Presses at `from`, moves in even steps to `to`, holds still (so nothing coasts on), lifts.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        Down(from);
        engine_.Tick();
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            engine_.Tick();
        }
        engine_.Step(30);
        Up(to);
        engine_.Step(2);
    }
    /// Picks a kind on the palette and confirms it; the palette is scrolled to its last row first
    /// for the kinds there, as a player scrolls it.
    void PlaceFromPalette(const std::string& tile, bool lastRow = false) {
        GameObject* view = engine_.Find("Palette/PaletteScroll");
        ASSERT_NE(view, nullptr);
        view->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(lastRow ? 0.0f : 1.0f);
        engine_.Tick();
        Click("Palette/PaletteScroll/Grid/" + tile);
        engine_.Step(20);
        Click("BtnPlace");
        engine_.Step(5);
    }
};

}  // namespace editortest
