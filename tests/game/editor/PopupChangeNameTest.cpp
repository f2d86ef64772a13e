/*
 * Tests the dialog that names a new level, renames a level or changes the display name, with text
 * sent through the input queue. Making a level is free and takes effect at the press; the two
 * changes need an advertisement watched to the end. The confirm button wants a name with more than
 * spaces and, for a change, a loaded advertisement as well. The flag passed to Start decides
 * whether advertisements can load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"
#include "game/editor/PopupChangeName.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/standins/ads/LocalAdOverlay.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;
using game::PopupChangeName;

class NameDialog : public EditorFixture {
protected:
    // Sends the whole text as one event and runs the frame that delivers it. std::copy writes over
    // the event's own buffer and does not enlarge it, so the text must fit there.
    void Type(const std::string& text) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::TextInput;
        std::copy(text.begin(), text.end(), e.text.begin());
        engine_.input().Push(e);
        engine_.Tick();
    }
    // Queues the presses together and runs a single frame for them. More presses than characters
    // simply leave the field empty: 30 clear a name like Guest123456, which has 11.
    void Backspace(int times) {
        for (int i = 0; i < times; ++i) {
            engine::InputEvent e;
            e.type = engine::InputEvent::Type::KeyDown;
            e.key = engine::KeyCode::Backspace;
            engine_.input().Push(e);
        }
        engine_.Tick();
    }
    static PopupChangeName& Dialog() {
        PopupChangeName* dialog = Top<PopupChangeName>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static bool Usable(const engine::Ref<engine::Button>& button) { return button->interactable; }
    [[nodiscard]] std::string Typed() const { return Dialog().inputName->text; }
    game::LocalAdNetwork& Network() { return *engine_.FindComponent<game::LocalAdNetwork>(); }
    // Gives an empty string when the label is not found, so the caller's comparison fails without
    // a null being read.
    [[nodiscard]] std::string FindLabel() const {
        engine::GameObject* label = engine_.Find("ObjUserName/TxtUserName");
        return label ? label->GetComponent<engine::Text>()->text : "";
    }
};

TEST_F(NameDialog, ANewLevelsNameIsFreeTrimmedAndNeedsMoreThanSpaces) {
    Start();
    ShowOwnTab();
    Click("BtnAddLevel");
    engine_.Step(20);
    EXPECT_EQ(Dialog().txtMsg->text, "Create new level with name:");
    EXPECT_TRUE(Dialog().objNoAds->ActiveSelf());
    EXPECT_FALSE(Dialog().objHasAds->ActiveSelf());
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(Dialog().inputName->hint->text, "Enter level name...");
    EXPECT_EQ(Dialog().inputName->label, "Create new level with name") << "what the page's text entry is named";
    EXPECT_FALSE(Usable(Dialog().btnChangeNoAds));
    Type("   ");
    EXPECT_FALSE(Usable(Dialog().btnChangeNoAds)) << "nothing but spaces is no name";
    Type("M");
    EXPECT_TRUE(Usable(Dialog().btnChangeNoAds)) << "one character is enough, at once";
    Backspace(4);
    EXPECT_FALSE(Usable(Dialog().btnChangeNoAds));
    Type("  Moon of many names and more  ");
    // The leading spaces count toward the limit because the cut comes before the trim. The word
    // "more" is lost, and the stored name is the 22 characters of "Moon of many names and".
    EXPECT_EQ(Typed().size(), static_cast<size_t>(PopupChangeName::MAX_NAME_LENGTH));
    Click("BtnChangeNoAds");
    const auto& levels = game::MyStorage::Instance->CustomLevelData().listLevels;
    ASSERT_EQ(levels.size(), 1u) << "delivered in the frame of the press";
    EXPECT_EQ(levels[0]->name, "Moon of many names and");
    EXPECT_TRUE(levels[0]->listBlocks.empty());
    EXPECT_EQ(game::EditModeController::LevelData, levels[0]) << "the editor opens on it";
}

TEST_F(NameDialog, KeysTypeIntoTheNameWhileEscapeClosesAndEnterConfirms) {
    Start();
    ShowOwnTab();
    // Queues a press and a release without running a frame, so the caller has to step. When Type
    // follows, the key and its text reach the game in the same frame.
    const auto key = [this](engine::KeyCode code) {
        engine::InputEvent e;
        e.key = code;
        e.type = engine::InputEvent::Type::KeyDown;
        engine_.input().Push(e);
        e.type = engine::InputEvent::Type::KeyUp;
        engine_.input().Push(e);
    };
    Click("BtnAddLevel");
    engine_.Step(20);
    key(engine::KeyCode::Escape);  // the close action: nothing is made
    engine_.Step(30);
    EXPECT_EQ(Top<PopupChangeName>(), nullptr);
    EXPECT_TRUE(game::MyStorage::Instance->CustomLevelData().listLevels.empty());

    Click("BtnAddLevel");
    engine_.Step(20);
    // A keyboard sends a space as the key and its text: the space is typed, no button is pressed.
    Type("Sky");
    key(engine::KeyCode::Space);
    Type(" ");
    key(engine::KeyCode::D);  // nor does a letter of a steering key steer anything here
    Type("d");
    engine_.Step(2);
    ASSERT_NE(Top<PopupChangeName>(), nullptr);
    EXPECT_EQ(Typed(), "Sky d");
    key(engine::KeyCode::Return);  // ends the typing, then presses the dialog's main button
    engine_.Step(2);
    const auto& levels = game::MyStorage::Instance->CustomLevelData().listLevels;
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->name, "Sky d");
}

TEST_F(NameDialog, WithoutAnAdvertisementTheConfirmStaysDisabled) {
    Start(true);  // nothing ever loads
    ShowOwnTab();
    Click("ObjUserName");
    // Waits longer than the 90 frames after which the tests with advertisements find one loaded,
    // so the button is not disabled merely because it is early.
    engine_.Step(120);
    EXPECT_TRUE(Dialog().objHasAds->ActiveSelf());
    EXPECT_FALSE(Usable(Dialog().btnChangeHasAds));
    Type("Maya");
    EXPECT_FALSE(Usable(Dialog().btnChangeHasAds));
    const std::string before = game::MyStorage::Instance->GetUserName();
    Click("BtnChangeHasAds");
    engine_.Step(5);
    EXPECT_EQ(game::MyStorage::Instance->GetUserName(), before);
    EXPECT_NE(Top<PopupChangeName>(), nullptr);
}

TEST_F(NameDialog, TheDisplayNameChangesOnceTheAdvertisementWasWatchedToTheEnd) {
    Start(false);
    ShowOwnTab();
    // MatchesRegex has to match the whole label, so exactly six digits follow Guest.
    EXPECT_THAT(FindLabel(), ::testing::MatchesRegex("Guest[0-9]{6}"));
    Click("ObjUserName");
    engine_.Step(90);
    EXPECT_EQ(Dialog().txtMsg->text, "Change username");
    EXPECT_EQ(Typed(), game::MyStorage::Instance->GetUserName());
    const auto* label = Dialog().btnChangeHasAds->gameObject().GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(label->text, "Watch ads\nto Change");
    ASSERT_TRUE(Usable(Dialog().btnChangeHasAds)) << "an advertisement has loaded";
    // The advertisement is still loaded, yet an empty name disables the button: both conditions
    // are needed.
    Backspace(30);
    EXPECT_FALSE(Usable(Dialog().btnChangeHasAds));
    Type("  Maya ");

    // Closed early: nothing delivered, the dialog stays, the button waits for the next one.
    Click("BtnChangeHasAds");
    ASSERT_TRUE(Network().IsShowingFullScreen());
    // At 60 frames a second this stays short of the reward as long as rewardSeconds is above 1.
    engine_.Step(60);
    Click(Network().Overlay()->CloseButton()->gameObject());
    engine_.Step(2);
    EXPECT_NE(game::MyStorage::Instance->GetUserName(), "Maya");
    ASSERT_NE(Top<PopupChangeName>(), nullptr);
    EXPECT_FALSE(Usable(Dialog().btnChangeHasAds));
    // The advertisement just shown is used up, so the button stays disabled until another has had
    // these frames to load.
    engine_.Step(90);
    EXPECT_TRUE(Usable(Dialog().btnChangeHasAds));

    // Watched to the end: delivered once, trimmed, and every name widget follows.
    Click("BtnChangeHasAds");
    // Turns seconds into frames at 60 a second and adds 10 to spare: 5 seconds would give 310
    // frames.
    engine_.Step(static_cast<int>(Network().rewardSeconds * 60.0f) + 10);
    Click(Network().Overlay()->CloseButton()->gameObject());
    engine_.Step(30);
    EXPECT_EQ(game::MyStorage::Instance->GetUserName(), "Maya");
    EXPECT_EQ(FindLabel(), "Maya");
    EXPECT_EQ(Top<PopupChangeName>(), nullptr);
    // No frame runs between setting the name and reading the label, so the label must follow the
    // change at once.
    game::MyStorage::Instance->SetUserName("Zed");
    EXPECT_EQ(FindLabel(), "Zed");
}

TEST_F(NameDialog, RenamingALevelShowsTheNewNameOnItsCardAtOnce) {
    Start(false);
    // Added before the tab is shown, so that its card is there to click.
    AddLevel("Old");
    ShowOwnTab();
    Click("CustomLevel1/Card/BtnRename");
    engine_.Step(90);
    EXPECT_EQ(Dialog().txtMsg->text, "Change level name");
    EXPECT_EQ(Typed(), "Old");
    Backspace(3);
    Type("New");
    Click("BtnChangeHasAds");
    engine_.Step(static_cast<int>(Network().rewardSeconds * 60.0f) + 10);
    Click(Network().Overlay()->CloseButton()->gameObject());
    engine_.Step(30);
    EXPECT_EQ(engine_.Find("CustomLevel1/Card/TxtLvlName")->GetComponent<engine::Text>()->text, "New");
    // Searches the raw text, so it relies on JSON written without a space after the colon.
    EXPECT_NE(Stored().find("\"name\":\"New\""), std::string::npos);
}

}  // namespace
