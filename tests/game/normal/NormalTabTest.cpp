/*
 * Drives the normal-mode level grid through the running menu and checks what the player sees and
 * what a click does. Open launches the game, stores the stars, opens the game-modes popup and
 * returns its normal tab; the tests then read the pooled level buttons through Items and
 * StarColors, or click them. The grid is filled when the tab is shown, so a change of stars or
 * catalogue needs a switch to another tab and back before it can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameModeController.h"
#include "game/flow/LevelConfig.h"
#include "game/look/EffectButtonClick.h"
#include "game/normal/ChooseNormalLvlItem.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/TabNormalMode.h"
#include "game/ui/GUITabItem.h"
#include "game/util/ObjectPool.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using game::ChooseNormalLvlItem;
using game::GameModeController;

// Builds an empty object. The same address fills all 20 catalogue slots, so these tests rest on
// the number of levels and not on their contents.
const engine::Template kLevel("Level", [](engine::GameObject&) {});

/// The menu with the normal tab open on a catalogue of 20 levels.
class NormalTab : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Twenty levels make five groups of four, enough for the three backgrounds to run out and
        // start again at level 13.
        levels_.listLevelPrefab.assign(20, &kLevel);
    }
    /// Opens the popup on the normal tab with these stars (on the 20-level catalogue unless told); returns the tab,
    /// or null when the popup or its normal tab is missing.
    game::TabNormalMode* Open(std::vector<int32_t> stars, bool twentyLevels = true) {
        Launch();
        EnterMenu();
        // The stars are stored before the play click, so whatever the popup reads while opening is
        // already the chosen result.
        SetStars(std::move(stars));
        Click("MenuCanvas/BtnPlay");
        engine_.Step(20);  // the popup's opening has settled
        game::PopupGameModes* modes = OpenModes();
        if (modes == nullptr) {
            ADD_FAILURE() << "the game-modes popup did not open";
            return nullptr;
        }
        engine::GameObject* content = modes->tabModes->CurrentTabContent();
        // A missing content object and one without the component both end as null, so a single
        // check covers both.
        auto* tab = content ? content->GetComponent<game::TabNormalMode>() : nullptr;
        if (tab == nullptr) {
            ADD_FAILURE() << "the popup does not show the normal tab";
            return nullptr;
        }
        // The catalogue swapped in, then the tab shown again the way the player does it.
        if (twentyLevels) tab->levelConfig = &levels_;
        // Guards the index 3 used below. The tab is still returned, because only the second
        // showing is skipped; the test is already marked as failed.
        if (modes->tabModes->TabButtons().size() < 4) {
            ADD_FAILURE() << "the popup has fewer than its four mode tabs";
            return tab;
        }
        // Leaving for the last tab first makes the click on tab 0 a real switch, and that showing
        // fills the grid from the new catalogue.
        Click(modes->tabModes->TabButtons()[3]->gameObject());
        Click(modes->tabModes->TabButtons()[0]->gameObject());
        return tab;
    }
    // Returns the buttons on show in pool order. Tests use the position as level number minus one,
    // which the first test confirms through LvlId.
    static std::vector<ChooseNormalLvlItem*> Items(const game::TabNormalMode& tab) {
        std::vector<ChooseNormalLvlItem*> out;
        for (engine::GameObject* obj : tab.poolItems->Instances(*tab.poolItems->prefab)) {
            // Inactive instances are held in reserve by the pool and belong to no level on show.
            if (!obj->ActiveSelf()) continue;
            if (auto* item = obj->GetComponent<ChooseNormalLvlItem>()) {
                out.push_back(item);
            } else {
                ADD_FAILURE() << obj->name << " shows no level";
            }
        }
        return out;
    }
    // Gives one colour per star, in child order. A star without an image is left out, so the
    // shorter list also fails the caller's comparison.
    static std::vector<engine::Color> StarColors(const ChooseNormalLvlItem& item) {
        std::vector<engine::Color> out;
        for (const auto& child : item.objStars->Children()) {
            if (const auto* image = child->GetComponent<engine::Image>()) {
                out.push_back(image->color);
            } else {
                ADD_FAILURE() << child->name << " has no image";
            }
        }
        return out;
    }

    // The tab keeps a plain pointer to this catalogue, so it is a member that outlasts the call to
    // Open.
    game::LevelConfig levels_;
};

// Two stored results, 3 and 1 stars, must open exactly levels 1 and 2 and leave 3 to 20 locked.
TEST_F(NormalTab, ShowsEarnedStarsLocksBackgroundsAndTheTotal) {
    game::TabNormalMode* opened = Open({3, 1});
    ASSERT_NE(opened, nullptr);
    game::TabNormalMode& tab = *opened;
    const std::vector<ChooseNormalLvlItem*> items = Items(tab);
    ASSERT_EQ(items.size(), 20u);
    const ChooseNormalLvlItem& first = *items[0];
    // The colours are read from the item itself, so a new palette does not break the test.
    const engine::Color on = first.colorStarActive, off = first.colorStarEmpty;
    EXPECT_EQ(StarColors(first), (std::vector<engine::Color>{on, on, on}));
    EXPECT_EQ(StarColors(*items[1]), (std::vector<engine::Color>{on, off, off}));
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE(k);
        const ChooseNormalLvlItem& item = *items[static_cast<size_t>(k - 1)];
        const bool unlocked = k <= 2;
        EXPECT_EQ(item.LvlId(), k);
        EXPECT_EQ(item.txtLvlId->text, std::to_string(k));
        // A locked level still has its number in the text, but the text object is hidden.
        EXPECT_EQ(item.txtLvlId->gameObject().ActiveSelf(), unlocked);
        EXPECT_EQ(item.objStars->ActiveSelf(), unlocked);
        EXPECT_EQ(item.imgLock->gameObject().ActiveSelf(), !unlocked);
        EXPECT_EQ(item.btnItem->interactable, unlocked);
        ASSERT_NE(item.btnItem->GetComponent<game::EffectButtonClick>(), nullptr);
        // The click effect keeps its own flag, which has to agree with the button's.
        EXPECT_EQ(item.btnItem->GetComponent<game::EffectButtonClick>()->Interactable(), unlocked);
        // Integer division groups the levels by four: 1 to 4 give 0, 5 to 8 give 1, 9 to 12 give
        // 2, and 13 gives 12 / 4 % 3 = 0 again.
        const size_t group = static_cast<size_t>((k - 1) / 4 % 3);
        ASSERT_GT(item.listSprBtn.size(), group) << "a background for each group of four levels";
        ASSERT_NE(item.btnItem->GetComponent<engine::Image>(), nullptr);
        EXPECT_EQ(item.btnItem->GetComponent<engine::Image>()->sprite, item.listSprBtn[group]);
    }
    for (int k = 13; k <= 16; ++k) {
        ASSERT_NE(items[static_cast<size_t>(k - 1)]->btnItem->GetComponent<engine::Image>(), nullptr);
        EXPECT_EQ(items[static_cast<size_t>(k - 1)]->btnItem->GetComponent<engine::Image>()->sprite,
                  items[0]->listSprBtn[0]);
    }
    // Without this, the background checks would also pass if the first two groups shared one
    // sprite.
    EXPECT_NE(items[4]->listSprBtn[1], items[0]->listSprBtn[0]);
    EXPECT_EQ(tab.txtTotalStars->text, "Total: <color=yellow>4</color>");
}

TEST_F(NormalTab, LockedLevelsCannotBePressed) {
    game::TabNormalMode* opened = Open({3, 1});
    ASSERT_NE(opened, nullptr);
    game::TabNormalMode& tab = *opened;
    // This value is static and could be left over from an earlier test, so it is reset before the
    // click.
    game::NormalModeController::SelectedLvl = 0;
    ASSERT_EQ(Items(tab).size(), 20u);
    // Index 2 is level 3, the first locked one after two stored results.
    Click(Items(tab)[2]->gameObject());
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 0);
    EXPECT_EQ(OpenPopupCount(), 1u);
    engine_.Step(5);
    EXPECT_EQ(engine_.ActiveScene(), menutest::kMenu);
}

TEST_F(NormalTab, PressingAnUnlockedLevelHandsItOverClosesThePopupAndStartsTheGame) {
    // Starting from None proves that the Normal seen below was set after this point.
    GameModeController::CurrentNavMode = game::NavGameMode::None;
    game::TabNormalMode* opened = Open({3, 1});
    ASSERT_NE(opened, nullptr);
    game::TabNormalMode& tab = *opened;
    ASSERT_EQ(Items(tab).size(), 20u);
    Click(Items(tab)[1]->gameObject());
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 2);
    EXPECT_EQ(OpenPopupCount(), 0u);  // closed at once, without the closing animation
    EXPECT_EQ(GameModeController::CurrentMode, game::GameMode::Normal);
    EXPECT_EQ(GameModeController::CurrentNavMode, game::NavGameMode::Normal);
    // The scene changes on the next frame, so the checks above see the state left by the click
    // alone.
    engine_.Tick();
    EXPECT_EQ(engine_.ActiveScene(), menutest::kGameplay);
}

TEST_F(NormalTab, EveryShowingRebuildsFromThePoolWithCurrentStars) {
    game::TabNormalMode* opened = Open({3, 1});
    ASSERT_NE(opened, nullptr);
    game::TabNormalMode& tab = *opened;
    const size_t created = tab.poolItems->InstanceCount();
    // The stars change while the grid is on show; going to tab 1 and back is what brings them in.
    SetStars({3, 3, 2});
    game::PopupGameModes* modes = OpenModes();
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->tabModes->TabButtons().size(), 4u);
    Click(modes->tabModes->TabButtons()[1]->gameObject());
    Click(modes->tabModes->TabButtons()[0]->gameObject());
    const std::vector<ChooseNormalLvlItem*> items = Items(tab);
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(tab.poolItems->InstanceCount(), created);  // the same buttons again
    const engine::Color on = items[0]->colorStarActive, off = items[0]->colorStarEmpty;
    EXPECT_EQ(StarColors(*items[1]), (std::vector<engine::Color>{on, on, on}));
    // Level 3 was locked in the first showing, so its reused button must lose the locked look as
    // well as gain two stars.
    EXPECT_EQ(StarColors(*items[2]), (std::vector<engine::Color>{on, on, off}));
    EXPECT_TRUE(items[2]->btnItem->interactable);
    EXPECT_FALSE(items[3]->btnItem->interactable);
    EXPECT_EQ(tab.txtTotalStars->text, "Total: <color=yellow>8</color>");
}

// Draws the pictures of the level grid; what the grid holds is checked above.
using NormalTabScreenshots = NormalTab;

TEST_F(NormalTabScreenshots, RendersTheLevelGrid) {
    ASSERT_NE(Open({3, 2, 3, 1, 2, 3, 0}, false), nullptr);  // the game's own catalogue
    game::PopupGameModes* modes = OpenModes();
    ASSERT_NE(modes, nullptr);  // checked before the renderer is lent to the engine
    backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
    ASSERT_TRUE(renderer.Valid());
    // From here on only EXPECT is used: an ASSERT would return early and skip the clean-up in the
    // last line.
    engine_.Render(renderer);
    const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(renderer.SavePng((dir / "modes-normal.png").string()));
    SetStars({2, 1});
    // Runs on the popup that is already open, so the second picture needs no closing and
    // reopening.
    modes->Init(3);
    engine_.Render(renderer);
    EXPECT_TRUE(renderer.SavePng((dir / "modes-locked.png").string()));
    // The renderer is a local and dies before the engine, which belongs to the fixture; the engine
    // must not keep a pointer to it.
    engine_.ui().SetMeasureRenderer(nullptr);
}

}  // namespace
