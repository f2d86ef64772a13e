/*
 * Checks that pasting a level code copes with a clipboard that answers later. The fake clipboard
 * keeps the callback of a read until the test calls it, so the test chooses when and in what order
 * answers arrive. The dialog must accept the answer to its latest ask and ignore those to an older
 * ask or from an earlier use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/editor/PopupPasteLevelCode.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;
using game::PopupPasteLevelCode;

/// A clipboard that answers a read only when told, as a browser's does.
class WaitingClipboard final : public engine::Clipboard {
public:
    bool SetText(const std::string& utf8) override {
        text = utf8;
        return true;
    }
    [[nodiscard]] std::string GetText() const override { return text; }
    // Keeps the callback without running it. Nothing is removed, so the index in asks is the order
    // of asking: 0 is the first paste, 1 and 2 the pair, 3 the one whose dialog closes first.
    void RequestText(std::function<void(const std::string&)> onText) override { asks.push_back(std::move(onText)); }

    std::string text;
    std::vector<std::function<void(const std::string&)>> asks;
};

class PasteDialog : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        engine_.SetClipboard(&clipboard);
        Start();
        ShowOwnTab();
    }
    // The clipboard is a member of this class and is destroyed before the base part that holds
    // engine_, so the engine must let go of the pointer first.
    void TearDown() override { engine_.SetClipboard(nullptr); }

    PopupPasteLevelCode& Open() {
        Click("BtnPasteCode");
        engine_.Step(30);
        PopupPasteLevelCode* dialog = Top<PopupPasteLevelCode>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    WaitingClipboard clipboard;
};

TEST_F(PasteDialog, APasteThatIsAnsweredLaterFillsTheFieldOnlyForTheLatestAskOfThisUse) {
    PopupPasteLevelCode& dialog = Open();
    Click("PopupPasteLevelCode/Content/BtnPaste");
    ASSERT_EQ(clipboard.asks.size(), 1u);
    EXPECT_EQ(dialog.inputCode->text, "") << "nothing until the answer comes";
    EXPECT_FALSE(dialog.btnAdd->interactable);
    clipboard.asks[0]("UB:first");
    EXPECT_EQ(dialog.inputCode->text, "UB:first");
    EXPECT_TRUE(dialog.btnAdd->interactable);

    // Two asks: the older answer, coming last, is dropped.
    Click("PopupPasteLevelCode/Content/BtnPaste");
    Click("PopupPasteLevelCode/Content/BtnPaste");
    ASSERT_EQ(clipboard.asks.size(), 3u);
    clipboard.asks[2]("UB:newest");
    clipboard.asks[1]("UB:older");
    EXPECT_EQ(dialog.inputCode->text, "UB:newest");

    // An answer still on its way when the dialog closes lands nowhere, nor in its next use.
    Click("PopupPasteLevelCode/Content/BtnPaste");
    Click("PopupPasteLevelCode/Content/BtnClose");
    engine_.Step(60);
    clipboard.asks[3]("UB:late");
    PopupPasteLevelCode& again = Open();
    EXPECT_EQ(again.inputCode->text, "");
    EXPECT_FALSE(again.btnAdd->interactable);
}

}  // namespace
