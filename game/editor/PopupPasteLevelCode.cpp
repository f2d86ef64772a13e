/*
 * Turns pasted text into a new level of the player's own. A paste is a request answered through a
 * callback, so each one takes a number from pasteAsks, and its answer counts only while that
 * number is still the newest. Adding passes the field's text to LevelCodes::AddFromCode: a fault
 * leaves the dialog open for another try, while success refreshes the list and closes. Once
 * answered is set, the buttons and late clipboard answers do nothing until the dialog is set up or
 * shown again.
 */
#include "game/editor/PopupPasteLevelCode.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/editor/LevelCodes.h"
#include "game/editor/TabCustomLocalMode.h"
#include "game/ui/PopupConfirm.h"
#include "game/util/MyUtils.h"

namespace game {

void PopupPasteLevelCode::OnShowPopup() {
    PopupBase::OnShowPopup();
    answered = false;
}

void PopupPasteLevelCode::SetData() {
    answered = false;
    ++pasteAsks;  // an answer still on its way from an earlier use of the dialog is dropped
    if (engine::InputField* field = inputCode.Get()) {
        field->SetTextWithoutNotify({});
        field->ActivateInputField();
    }
    RefreshAdd();
}

void PopupPasteLevelCode::OnBtnClicked_paste() {
    if (answered || IsClosing()) return;
    if (inputCode.Get() == nullptr) return;
    // A browser asks the system for its clipboard and answers in a later frame.
    const int asked = ++pasteAsks;
    const engine::Ref<PopupPasteLevelCode> self(this);
    engine().clipboard().RequestText([self, asked](const std::string& text) {
        if (self) self->TakePastedText(asked, text);
    });
}

void PopupPasteLevelCode::TakePastedText(int asked, const std::string& text) {
    // Two quick pastes may take the numbers 4 and 5: the answer to 4 then finds pasteAsks at 5 and
    // is dropped, whichever of the two arrives first.
    if (asked != pasteAsks || answered || IsClosing()) return;
    engine::InputField* field = inputCode.Get();
    if (field == nullptr) return;
    field->SetTextWithoutNotify(text);
    // The text was set without a notification, so the Add button is brought up to date by hand.
    RefreshAdd();
}

void PopupPasteLevelCode::OnBtnClicked_add() {
    if (answered || IsClosing()) return;
    const engine::InputField* field = inputCode.Get();
    const LevelShareCode::Fault fault = LevelCodes::AddFromCode(field != nullptr ? field->text : std::string());
    if (fault != LevelShareCode::Fault::None) {
        PopupConfirm::ShowOkConfirm(LevelShareCode::Message(fault), nullptr);
        return;
    }
    // Set only after a success, so a faulty code can be replaced and tried again; from here a
    // second press cannot add the same level twice.
    answered = true;
    if (TabCustomLocalMode* tab = TabCustomLocalMode::Instance.Get()) tab->RefreshList();
    ClosePopup([] { PopupConfirm::ShowOkConfirm("Level added: it is the last one of My Levels.", nullptr); });
}

void PopupPasteLevelCode::OnBtnClicked_close() {
    if (answered || IsClosing()) return;
    answered = true;
    ClosePopup();
}

void PopupPasteLevelCode::OnChangedCode(const std::string& /*text*/) {
    RefreshAdd();
}

void PopupPasteLevelCode::RefreshAdd() {
    const engine::InputField* field = inputCode.Get();
    if (engine::Button* add = btnAdd.Get()) MyUtils::SetBtnActive(*add, field != nullptr && !field->text.empty());
}

}  // namespace game
