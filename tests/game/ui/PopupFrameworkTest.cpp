#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Popups.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupPlayFail.h"
#include "tests/support/Fingers.h"

namespace {

using game::PopupManager;

/// A popup class derived from the fail popup, to check exact-class reuse against derived lookups.
class DerivedFail : public game::PopupPlayFail {};
/// A popup with no content panel: it opens and closes without animation.
class Bare : public game::PopupBase {};

const engine::Template kBare("Bare", [](engine::GameObject& root) { root.AddComponent<Bare>(); });

/// A canvas with a popup manager using the game's catalogue plus a content-less popup.
class PopupFramework : public ::testing::Test {
protected:
    PopupFramework() {
        config_ = game::PopupCatalogue();
        config_.Add<Bare>(kBare);
        engine::GameObject& canvas = engine_.CreateObject("PopupCanvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        manager_ = &canvas.AddComponent<PopupManager>();
        manager_->config = &config_;
    }
    size_t Open() const { return manager_->ActivePopups().size(); }

    engine::Engine engine_;
    game::PopupPrefabConfig config_;
    PopupManager* manager_ = nullptr;
};

TEST_F(PopupFramework, ShowingAnOpenClassReusesItAndStacksItTwice) {
    auto* first = manager_->ShowPopup<game::PopupPause>();
    ASSERT_NE(first, nullptr);
    engine_.Step(30);
    engine::GameObject* content = first->content.Get();
    ASSERT_NE(content, nullptr);
    const engine::Vector3 rest = content->transform().LocalScale();
    auto* again = manager_->ShowPopup<game::PopupPause>();
    EXPECT_EQ(again, first);
    EXPECT_NEAR(content->transform().LocalScale().x, rest.x * 0.2f, 1e-5f);  // the opening restarts
    EXPECT_EQ(Open(), 2u);
    manager_->ClosePopup();  // each close pops one entry and hides the popup
    EXPECT_EQ(Open(), 1u);
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    manager_->ClosePopup();
    EXPECT_EQ(Open(), 0u);
    manager_->ClosePopup();  // an empty stack is left alone
    EXPECT_EQ(Open(), 0u);
    engine_.SetTimeScale(1.0f);
}

TEST_F(PopupFramework, ClosingAlwaysRemovesTheTopPopup) {
    auto* fail = manager_->ShowPopup<game::PopupPlayFail>();
    auto* confirm = manager_->ShowPopup<game::PopupConfirm>();
    ASSERT_NE(fail, nullptr);
    ASSERT_NE(confirm, nullptr);
    fail->ClosePopupImmediate();  // asked by the lower one, still removes the top
    EXPECT_FALSE(confirm->gameObject().ActiveSelf());
    EXPECT_TRUE(fail->gameObject().ActiveSelf());
}

TEST_F(PopupFramework, APopupShownAgainComesOverOnesMadeAfterIt) {
    auto* confirm = manager_->ShowPopup<game::PopupConfirm>();
    ASSERT_NE(confirm, nullptr);
    manager_->ClosePopup();
    auto* fail = manager_->ShowPopup<game::PopupPlayFail>();  // made after the confirmation
    ASSERT_NE(fail, nullptr);
    EXPECT_GT(fail->transform().GetSiblingIndex(), confirm->transform().GetSiblingIndex());
    EXPECT_EQ(manager_->ShowPopup<game::PopupConfirm>(), confirm);
    // Drawn and hit over the fail popup, as the top of the stack must be.
    EXPECT_GT(confirm->transform().GetSiblingIndex(), fail->transform().GetSiblingIndex());
    EXPECT_EQ(confirm->transform().GetSiblingIndex(), manager_->transform().ChildCount() - 1);
}

TEST_F(PopupFramework, ReuseMatchesTheExactClassWhileLookupAcceptsDerivedTemplates) {
    auto* fail = manager_->ShowPopup<game::PopupPlayFail>();
    ASSERT_NE(fail, nullptr);
    ASSERT_FALSE(config_.items.empty());
    EXPECT_EQ(config_.GetPrefab<game::PopupBase>(), config_.items.front().prefab);  // first entry wins
    EXPECT_EQ(manager_->ShowPopup<DerivedFail>(), nullptr);                         // no template is a DerivedFail
    EXPECT_EQ(manager_->ShowPopup<game::PopupPlayFail>(), fail);
}

TEST_F(PopupFramework, PopupWithoutContentClosesAndCallsBackInTheSameCall) {
    auto* bare = manager_->ShowPopup<Bare>();
    ASSERT_NE(bare, nullptr);
    bool done = false;
    bare->ClosePopup([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(Open(), 0u);
}

TEST_F(PopupFramework, YesRunsAtOnceAndTheConfirmationGoesAfterItsAnimation) {
    int yes = 0;
    auto* confirm = game::PopupConfirm::ShowYesNoConfirm(
        "Do you want to delete this level?", [&] { ++yes; }, nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->txtMsg->text, "Do you want to delete this level?");
    EXPECT_TRUE(confirm->btnYes->gameObject().ActiveSelf());
    EXPECT_FALSE(confirm->btnOk->gameObject().ActiveSelf());
    engine_.Step(20);
    test::Tap(engine_, confirm->btnYes->gameObject());
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(Open(), 1u);
    engine_.Step(13);  // the tap's frame was the animation's first
    EXPECT_EQ(Open(), 1u);
    engine_.Step(2);  // 0.25 s
    EXPECT_EQ(Open(), 0u);
    confirm->OnBtnClick_yes();  // the callback was cleared: a later answer, however it comes, runs nothing
    EXPECT_EQ(yes, 1);
    auto* ok = game::PopupConfirm::ShowOkConfirm("Download successfully.", nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->btnYes->gameObject().ActiveSelf());
    EXPECT_TRUE(ok->btnOk->gameObject().ActiveSelf());
    engine_.Step(20);
    test::Tap(engine_, ok->btnOk->gameObject());  // a none callback is skipped
    engine_.Step(16);
    EXPECT_EQ(Open(), 0u);
}

TEST_F(PopupFramework, FailPopupActsOnlyAfterItsClosingAnimation) {
    int replays = 0, homes = 0;
    auto* fail = manager_->ShowPopup<game::PopupPlayFail>();
    ASSERT_NE(fail, nullptr);
    fail->SetData([&] { ++replays; }, [&] { ++homes; });
    engine_.Step(20);
    test::Tap(engine_, fail->gameObject(), "Content/BtnReplay");
    engine_.Step(13);  // the tap's frame was the animation's first
    EXPECT_EQ(replays, 0);
    engine_.Step(2);
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(fail->gameObject().ActiveSelf());
    EXPECT_EQ(homes, 0);
}

TEST_F(PopupFramework, PauseStopsGameTimeAndItsAnimationsRunInRealTime) {
    auto* pause = manager_->ShowPopup<game::PopupPause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(engine_.TimeScale(), 0.0f);
    engine_.Step(16);  // the opening animation finishes while paused
    EXPECT_NEAR(pause->content->transform().LocalScale().x, 1.0f, 1e-4f);
    test::Tap(engine_, pause->gameObject(), "Content/BtnResume");
    engine_.Step(15);
    EXPECT_EQ(engine_.TimeScale(), 1.0f);
}

}  // namespace
