#include <gtest/gtest.h>

#include <string>

#include "game/editor/ChooseCustomLvlItem.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;
using engine::GameObject;
using game::PopupShareLevel;

/// The share button of a card of the player's own list, with the sharing service behind it.
class SharePopups : public OnlineFixture {
protected:
    /// Opens the own-levels tab and presses the share button of card k (the press and the lift only).
    void PressShare(int k) {
        GameObject* card = engine_.Find("CustomLevel" + std::to_string(k));
        ASSERT_NE(card, nullptr);
        Click(card->transform().Find("Card/BtnShare")->gameObject());
    }
    static std::string Panel(const PopupShareLevel& popup) {
        std::string shown;
        if (popup.objSharing->ActiveSelf()) shown += "sharing";
        if (popup.objShareSuccess->ActiveSelf()) shown += "success";
        if (popup.objShareFail->ActiveSelf()) shown += "fail";
        return shown;
    }
};

TEST_F(SharePopups, TheSharingPanelGivesWayToTheOutcomeOfTheUpload) {
    StartOnline();
    const Level level = AddLevel("Sky", EligibleBlocks());
    ShowOwnTab();
    PressShare(1);
    PopupShareLevel* popup = Top<PopupShareLevel>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Panel(*popup), "sharing");
    ASSERT_TRUE(StepUntil([&] { return Panel(*popup) != "sharing"; }));
    EXPECT_EQ(Panel(*popup), "success");
    const std::string key = level->uid;
    EXPECT_FALSE(key.empty());
    Click("PopupShareLevel/Content/BtnOk");
    engine_.Step(20);
    EXPECT_EQ(Top<PopupShareLevel>(), nullptr);

    // Shared again: the same node is written over, and the popup says success again.
    PressShare(1);
    EXPECT_EQ(Panel(*popup), "sharing");
    ASSERT_TRUE(StepUntil([&] { return Panel(*popup) != "sharing"; }));
    EXPECT_EQ(Panel(*popup), "success");
    EXPECT_EQ(level->uid, key);
    EXPECT_EQ(Node("custom-levels").size(), 1u);
    Click("PopupShareLevel/Content/BtnOk");
    engine_.Step(20);

    // A failed upload: the fail panel, and the level keeps its key.
    db_->failNextSet = "timed out";
    PressShare(1);
    ASSERT_TRUE(StepUntil([&] { return Panel(*popup) != "sharing"; }));
    EXPECT_EQ(Panel(*popup), "fail");
    EXPECT_EQ(level->uid, key);
}

TEST_F(SharePopups, AnOutcomeArrivingAfterTheOkButtonStillSwitchesThePanel) {
    StartOnline();
    AddLevel("Sky", EligibleBlocks());
    ShowOwnTab();
    db_->holdSets = true;
    PressShare(1);
    PopupShareLevel* popup = Top<PopupShareLevel>();
    ASSERT_NE(popup, nullptr);
    engine_.Step(20);  // the popup has come in
    EXPECT_EQ(Panel(*popup), "sharing");
    Click("PopupShareLevel/Content/BtnOk");  // pressed while the upload runs: it goes on
    engine_.Step(30);
    EXPECT_EQ(Top<PopupShareLevel>(), nullptr);
    EXPECT_EQ(Panel(*popup), "sharing");
    db_->Release();
    ASSERT_TRUE(StepUntil([&] { return Panel(*popup) != "sharing"; }));
    EXPECT_EQ(Panel(*popup), "success");
    EXPECT_EQ(Top<PopupShareLevel>(), nullptr);
    EXPECT_EQ(Node("custom-levels").size(), 1u);
}

TEST_F(SharePopups, ALevelThatMayNotBeSharedOnlyExplainsTheRule) {
    StartOnline();
    std::vector<game::CustomLevelBlockDataItem> four = EligibleBlocks();
    four.erase(four.begin());
    AddLevel("Short", four);
    ShowOwnTab();
    PressShare(1);
    engine_.Step(20);
    EXPECT_NE(Top<game::PopupNotEligibleShare>(), nullptr);
    EXPECT_EQ(Top<PopupShareLevel>(), nullptr);
    EXPECT_EQ(db_->sets, 0) << "nothing was sent";
}

}  // namespace
