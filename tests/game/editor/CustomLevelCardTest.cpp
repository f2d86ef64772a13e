/*
 * Tests the level cards of the own-levels tab at two scales. The Thumbnail tests put a bare card
 * on a canvas with a small picture catalogue and check where the pictures land. The OwnLevels
 * tests run the real game: they add levels to the storage, open the tab from the menu, press the
 * buttons on a card and then check the popup, the stored JSON or the mode that results. Levels are
 * added before the tab is shown, since the list is filled from storage when it opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editor/ChooseCustomLvlItem.h"
#include "game/editor/LV_CustomLevel.h"
#include "game/editor/PreviewModeController.h"
#include "game/editor/TabCustomLocalMode.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;
using game::ChooseCustomLvlItem;
using game::LV_CustomLevel;
using Json = nlohmann::ordered_json;

/// A picture 20 x 10, anchored and pivoted at its lower left, as the thumbnail catalogue's are.
void SmallPicture(GameObject& root) {
    // With anchors and pivot at the lower left, anchoredPosition is the distance from the area's
    // lower left corner to the picture's, so the expected values below can be read as plain
    // offsets.
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.pivot = {0, 0};
    rt.sizeDelta = {20.0f, 10.0f};
}
const engine::Template kPicture("TestPicture", SmallPicture);
// The same size as the other picture, so a different place for the rope cannot come from its
// measurements.
const engine::Template kRopePicture("TestRopePicture", SmallPicture);

/// A bare card with a thumbnail area of 100 x 300 on a canvas; a catalogue of 20 x 10 pictures.
class Thumbnail : public ::testing::Test {
protected:
    Thumbnail() {
        // Block sizes are kept in static state shared by all cards. Without a reset here and in
        // the destructor, sizes taken from this catalogue could leak into other tests, or theirs
        // into this one.
        ChooseCustomLvlItem::ResetBlockSizes();
        for (int i = 0; i < 15; ++i) {
            const auto id = static_cast<BuildingBlockId>(i);
            catalogue_.listBlocks.push_back({id, id == Id::RopeWin ? &kRopePicture : &kPicture});
        }
        GameObject& canvas = game::kit::MakeCanvas(engine_, "Canvas", 0);
        GameObject& area = game::kit::MakeRect(canvas, "Area", game::kit::Place::At({0.5f, 0.5f}, {0, 0}, {100, 300}));
        card_ = &canvas.AddComponent<ChooseCustomLvlItem>();
        card_->poolBlocks = &area.AddComponent<game::ObjectPool>();
        card_->cfgBlocks = &catalogue_;
    }
    ~Thumbnail() override { ChooseCustomLvlItem::ResetBlockSizes(); }
    /// The positions of the shown pictures, in the level's order.
    std::vector<Vector2> Show(std::vector<game::CustomLevelBlockDataItem> blocks) {
        auto level = std::make_shared<game::CustomLevelDataItem>();
        level->listBlocks = std::move(blocks);
        card_->SetData(level);
        std::vector<Vector2> at;
        // Pictures that a shorter level no longer needs may stay in the pool as inactive children,
        // so only the active ones are counted.
        for (const auto& child : card_->poolBlocks->gameObject().Children()) {
            if (child->ActiveSelf()) at.push_back(child->GetComponent<engine::RectTransform>()->anchoredPosition);
        }
        return at;
    }

    engine::Engine engine_;
    game::ListBlockConfig catalogue_;
    ChooseCustomLvlItem* card_ = nullptr;
};

// A block's share of the level's box is multiplied by the area's size, then held to the last place
// where the whole picture fits: 100 - 20 = 80 across and 300 - 10 = 290 up. For corners (-2, 0)
// and (2, 10), the block at (0, 5) is halfway and lands at (50, 150), while the one at (2, 10)
// would land at (100, 300) and is held at (80, 290). An axis on which the box has no extent gives
// the middle, and a win rope sits at x = 0 whatever its own x is.
TEST_F(Thumbnail, TheLevelsBoxIsStretchedOverTheAreaAndEveryPictureKeptInside) {
    const struct {
        const char* name;
        std::vector<game::CustomLevelBlockDataItem> blocks;
        std::vector<Vector2> expected;
    } cases[] = {
        {"the corners", {{Id::Star, {-2, 0}}, {Id::Star, {2, 10}}}, {{0, 0}, {80, 290}}},
        {"a middle block",
         {{Id::Star, {-2, 0}}, {Id::Star, {0, 5}}, {Id::Star, {2, 10}}},
         {{0, 0}, {50, 150}, {80, 290}}},
        {"one block: the middle on both axes", {{Id::Turret, {3, -7}}}, {{50, 150}}},
        {"one column", {{Id::Star, {1, 0}}, {Id::Star, {1, 4}}}, {{50, 0}, {50, 290}}},
        {"the win rope spans the field", {{Id::Star, {-2, 0}}, {Id::RopeWin, {2, 10}}}, {{0, 0}, {0, 290}}},
        {"an empty level", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(c.blocks), c.expected);
    }
    EXPECT_EQ(card_->GetBlockSz(Id::Star), Vector2(20.0f, 10.0f));
    EXPECT_EQ(card_->BlocksParentSz(), Vector2(100.0f, 300.0f));
}

/// The own-levels tab of the real game, opened from the menu.
class OwnLevels : public EditorFixture {
protected:
    void Open() {
        Start();
        SetStars({3, 3});
    }
    void ShowTab() { ShowOwnTab(); }
    static LV_CustomLevel& List() { return *game::TabCustomLocalMode::Instance->lvLevels; }
    // Cards are counted from 1, so the level at index 0 of the stored list is on card 1.
    GameObject& Card(int k) {
        GameObject* card = engine_.Find("CustomLevel" + std::to_string(k));
        EXPECT_NE(card, nullptr) << k;
        return *card;
    }
    ChooseCustomLvlItem& CardItem(int k) { return *Card(k).GetComponent<ChooseCustomLvlItem>(); }
    void Press(int k, const std::string& button) {
        engine::Transform* found = Card(k).transform().Find("Card/" + button);
        ASSERT_NE(found, nullptr) << button;
        Click(found->gameObject());
        // Gives whatever the click started, such as a popup opening, some frames to settle before
        // the test looks at it.
        engine_.Step(20);
    }
    // Stacks n blocks in one column, 2 units apart, all stars except an optional win rope on top.
    // Blocks(3, true) gives stars at y = 0 and 2 and the rope at y = 4; n = 0 gives an empty
    // level.
    static std::vector<game::CustomLevelBlockDataItem> Blocks(int n, bool withRope) {
        std::vector<game::CustomLevelBlockDataItem> blocks;
        for (int i = 0; i < n; ++i)
            blocks.push_back({i == n - 1 && withRope ? Id::RopeWin : Id::Star, {0.0f, 2.0f * i}});
        return blocks;
    }
};

TEST_F(OwnLevels, TheListFillsOnceItHasStartedAndEndsWithTheAddItem) {
    Open();
    AddLevel("One", Blocks(2, false));
    AddLevel("Two", Blocks(6, true));
    Click("MenuCanvas/BtnPlay");
    engine_.Step(20);
    Click("TabMyLevels");  // the list is made and shown in this frame; it fills once started
    EXPECT_TRUE(List().IsStarted());
    EXPECT_EQ(List().ItemCount(), 0);
    // The list has started but stays empty for the rest of the click's frame. The next one fills
    // it with three items: two cards and the add item.
    engine_.Tick();
    EXPECT_EQ(List().ItemCount(), 3);
    EXPECT_EQ(CardItem(1).txtLvlName->text, "One");
    EXPECT_EQ(CardItem(2).txtLvlName->text, "Two");
    EXPECT_TRUE(engine_.Find("AddLevelCard")->ActiveInHierarchy());
}

TEST_F(OwnLevels, TheButtonsKeepAMarginFromTheCardsEdge) {
    Open();
    AddLevel("Five", Blocks(5, true));
    ShowTab();
    engine_.Tick();
    const auto corners = [](engine::Transform* obj, engine::Vector3(&out)[4]) {
        ASSERT_NE(obj, nullptr);
        obj->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(out);
    };
    engine::Transform* face = Card(1).transform().Find("Card");
    engine::Vector3 card[4];
    corners(face, card);
    // World width over the card's own width. Dividing distances by it turns them into the card's
    // units, so the margins below hold at any canvas scale.
    const float scale = (card[2].x - card[0].x) / face->gameObject().GetComponent<engine::RectTransform>()->Width();
    // In the card's own units: the row along the bottom as far from the right edge as the thumbnail is from the
    // left one, the corner button a little less.
    const struct {
        const char* name;
        float right;
    } cases[] = {{"BtnPlay", 28}, {"BtnEdit", 28}, {"BtnShare", 28}, {"BtnCopyCode", 28}, {"BtnDelete", 14}};
    for (const auto& c : cases) {
        engine::Vector3 button[4];
        corners(Card(1).transform().Find(std::string("Card/") + c.name), button);
        EXPECT_GE((card[2].x - button[2].x) / scale, c.right) << c.name;
        EXPECT_GE((button[0].y - card[0].y) / scale, 14.0f) << c.name;
    }
}

TEST_F(OwnLevels, NamesAreDrawnAsTheyWereTypedNotAsMarkup) {
    Open();
    AddLevel("<color=red>Red</color>");
    ShowTab();
    // The text would compare equal even with markup on, so it is this flag that shows the tags are
    // drawn as plain letters.
    EXPECT_FALSE(CardItem(1).txtLvlName->richText);
    EXPECT_EQ(CardItem(1).txtLvlName->text, "<color=red>Red</color>");
    EXPECT_FALSE(CardItem(1).txtAuthor->richText);
}

TEST_F(OwnLevels, TheShareButtonOpensTheSharePopupOnlyForAnEligibleLevel) {
    Open();
    // The two levels lie on either side of the sharing limit: both have a win rope, but four
    // blocks are too few and five are enough.
    AddLevel("Four", Blocks(4, true));
    AddLevel("Five", Blocks(5, true));
    ShowTab();
    // A value of 1 is fully grey and 0 is full colour. The true argument includes inactive objects
    // in the search.
    const auto grey = [&](int k) {
        return CardItem(k).btnShare->gameObject().GetComponentsInChildren<game::UIGrayscale>(true).front()->grayscale;
    };
    EXPECT_FLOAT_EQ(grey(1), 1.0f);
    EXPECT_FLOAT_EQ(grey(2), 0.0f);
    Press(1, "BtnShare");
    ASSERT_NE(Top<game::PopupNotEligibleShare>(), nullptr) << "a grey share button still answers";
    Click("PopupNotEligibleShare/Content/BtnOk");
    engine_.Step(20);
    EXPECT_EQ(Top<game::PopupNotEligibleShare>(), nullptr);

    // The game's own database starts on its worker thread; a share before it is ready fails (and says so).
    for (int i = 0; i < 10000 && !game::MyOnlineDb::Instance->IsReady(); ++i) {
        engine_.Tick();
        // The sleep gives the worker thread real time, since headless frames alone would be over
        // almost at once. The cap of 10000 rounds, ten seconds or more, turns a hang into a failed
        // check.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Press(2, "BtnShare");
    game::PopupShareLevel* share = Top<game::PopupShareLevel>();
    ASSERT_NE(share, nullptr);
    // The game's own database (in memory here) takes the level on its worker thread, which headless
    // frames may outrun; the share popups' tests cover the rest.
    for (int i = 0; i < 10000 && share->objSharing->ActiveSelf(); ++i) {
        engine_.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(share->objShareSuccess->ActiveSelf());
    EXPECT_FALSE(share->objSharing->ActiveSelf());
    Click("PopupShareLevel/Content/BtnOk");
    engine_.Step(20);
    EXPECT_NE(OpenModes(), nullptr) << "only the share popup closed";
}

TEST_F(OwnLevels, TheSharePopupSaysWhetherTheLevelWasVerified) {
    Open();
    // Both levels have five blocks with a rope, so the share button opens the share popup and not
    // the refusal; only the verified flag differs.
    AddLevel("Plain", Blocks(5, true));
    AddLevel("Proven", Blocks(5, true))->verified = true;
    ShowTab();
    const struct {
        int card;
        const char* text;
    } cases[] = {{1, game::PopupShareLevel::kNotVerified}, {2, game::PopupShareLevel::kVerified}};
    for (const auto& c : cases) {
        Press(c.card, "BtnShare");
        game::PopupShareLevel* share = Top<game::PopupShareLevel>();
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->txtVerified->text, c.text);
        EXPECT_TRUE(share->txtVerified->gameObject().ActiveInHierarchy());
        // The text is checked as soon as the popup is up. This wait ends with the sharing state,
        // whether the share worked or not, so that the OK button can close the popup before the
        // next card is pressed.
        for (int i = 0; i < 10000 && share->objSharing->ActiveSelf(); ++i) {
            engine_.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Click("PopupShareLevel/Content/BtnOk");
        engine_.Step(20);
    }
}

TEST_F(OwnLevels, ResetStarsAsksThenEmptiesTheBarAndStoresZero) {
    Open();
    // Three stars and no rope make the total 3, so with two collected the bar reads 2/3.
    const Level level = AddLevel("Stars", Blocks(3, false));
    level->SetCollectedStars(2);
    ShowTab();
    EXPECT_EQ(CardItem(1).progressStar->txtValue->text, "2/3");
    Press(1, "BtnResetStars");
    Click("PopupConfirm/Content/BtnNo");
    engine_.Step(20);
    // Answering no must leave the count alone; only the second round, answered with yes, may empty
    // it.
    EXPECT_EQ(level->collectedStars, 2);
    Press(1, "BtnResetStars");
    Click("PopupConfirm/Content/BtnYes");
    EXPECT_EQ(CardItem(1).progressStar->txtValue->text, "0/3");
    // The stored text is read as well as the label, because a bar emptied only on screen would
    // fill again at the next load.
    EXPECT_EQ(Json::parse(Stored())["listLevels"][0]["collectedStars"], 0);
}

TEST_F(OwnLevels, DeletingAsksThenReloadsTheListWithOneCardFewer) {
    Open();
    AddLevel("Keep");
    AddLevel("Drop");
    ShowTab();
    Press(2, "BtnDelete");
    Click("PopupConfirm/Content/BtnNo");
    engine_.Step(20);
    EXPECT_EQ(game::MyStorage::Instance->CustomLevelData().listLevels.size(), 2u);
    Press(2, "BtnDelete");
    Click("PopupConfirm/Content/BtnYes");
    engine_.Step(2);
    EXPECT_EQ(List().ItemCount(), 2) << "one card and the add item";
    EXPECT_EQ(Json::parse(Stored())["listLevels"].size(), 1u);
    // The remaining level has to be on card 1, which shows that the right one was deleted and not
    // just any.
    EXPECT_EQ(CardItem(1).txtLvlName->text, "Keep");
}

TEST_F(OwnLevels, PlayAndEditCloseThePopupAndStartTheirModeOnTheCardsLevel) {
    Open();
    const struct {
        const char* button;
        game::GameMode mode;
    } cases[] = {{"BtnPlay", game::GameMode::PreviewLevel}, {"BtnEdit", game::GameMode::EditLevel}};
    int cards = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const Level level = AddLevel(c.button, Blocks(2, false));
        ShowTab();
        // Every round adds a level and the earlier ones stay, so the new level is on card 1 in the
        // first round and on card 2 in the second.
        Press(++cards, c.button);
        EXPECT_EQ(OpenPopupCount(), 0u);
        ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
        EXPECT_EQ(game::GameModeController::CurrentMode, c.mode);
        EXPECT_EQ(game::GameModeController::CurrentNavMode, game::NavGameMode::CustomLocal);
        // Each mode takes its level from its own controller's static field, so the check has to
        // read the one that belongs to the button pressed.
        const Level& handed = c.mode == game::GameMode::EditLevel ? game::EditModeController::LevelData
                                                                  : game::PreviewModeController::LevelData;
        EXPECT_EQ(handed, level);
        // ShowTab opens the tab from the menu, so the next round can only begin once the game is
        // back there.
        ReturnToMenu(game::NavGameMode::None);
        engine_.Step(30);
    }
}

TEST_F(OwnLevels, ALongListNeverShowsACardInTheAddItemsPlaceOrTheOther) {
    Open();
    constexpr int kLevels = 30;
    // Block counts run from 0 to 5 and every second level asks for a rope, so neighbouring cards
    // differ and a reused view gets a level unlike its last one.
    for (int i = 0; i < kLevels; ++i) AddLevel("Level " + std::to_string(i + 1), Blocks(i % 6, i % 2 == 0));
    ShowTab();
    bool sawAdd = false, sawFirst = false;
    // Run after every frame of the scroll. Each visible holder must be exactly one of the two
    // kinds, the add item may only stand at index 30, after cards 0 to 29, and a card must hold
    // the level of its own index, which catches a reused view that still shows its former level.
    const auto check = [&] {
        const auto& levels = game::MyStorage::Instance->CustomLevelData().listLevels;
        for (engine::ItemViewsHolder* h : List().VisibleHolders()) {
            const bool card = dynamic_cast<LV_CustomLevel::NonEmptyViewsHolder*>(h) != nullptr;
            const bool add = dynamic_cast<LV_CustomLevel::EmptyViewsHolder*>(h) != nullptr;
            ASSERT_NE(card, add);
            if (add) {
                sawAdd = true;
                ASSERT_EQ(h->ItemIndex(), kLevels);
            } else {
                ASSERT_LT(h->ItemIndex(), kLevels);
                // Index 0 is already visible before the first flick, so it counts only after the
                // add item has been seen. This makes the flag prove the way back.
                sawFirst = sawFirst || (sawAdd && h->ItemIndex() == 0);
                ASSERT_EQ(static_cast<LV_CustomLevel::NonEmptyViewsHolder*>(h)->Item()->Model(),
                          levels[static_cast<size_t>(h->ItemIndex())]);
            }
        }
    };
    // Flicks down the whole list and back up, checking every frame.
    const Vector2 middle{270.0f, 420.0f};
    // The first 12 flicks go towards the end of the list and the last 12 back. Each drags 8 steps
    // of 40 units and lets go at 320, where the last step ended, so the release adds no jump. The
    // 40 frames after it let the list coast while the check goes on.
    for (int flick = 0; flick < 24; ++flick) {
        const float dir = flick < 12 ? 1.0f : -1.0f;
        Down(middle);
        engine_.Tick();
        for (int i = 1; i <= 8; ++i) {
            Move(middle + Vector2{0.0f, dir * 40.0f * static_cast<float>(i)});
            engine_.Tick();
            check();
        }
        Up(middle + Vector2{0.0f, dir * 320.0f});
        for (int i = 0; i < 40; ++i) {
            engine_.Tick();
            check();
        }
    }
    EXPECT_TRUE(sawAdd) << "scrolled to the end";
    EXPECT_TRUE(sawFirst) << "and back to the start";
    // There are 31 items in the list, so a view for each would go far over this limit.
    EXPECT_LT(List().CreatedViewCount(), 10) << "views are reused, not made per level";
}

}  // namespace
