/*
 * Asks a yes/no question or shows a notice through one reused popup. The static functions have the
 * manager show it, then SetData fills in the text, stores the callbacks and picks the buttons.
 * Each button ends in Answer, which runs its callback without waiting for the closing animation.
 */
#include "game/ui/PopupConfirm.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupManager.h"

namespace game {

PopupConfirm* PopupConfirm::ShowYesNoConfirm(const std::string& msg, std::function<void()> yes,
                                             std::function<void()> no) {
    PopupManager* manager = PopupManager::Instance.Get();
    PopupConfirm* popup = manager ? manager->ShowPopup<PopupConfirm>() : nullptr;
    // Filled only after showing; with no manager or no template the caller gets null and neither
    // callback is kept.
    if (popup) popup->SetData(msg, std::move(yes), std::move(no));
    return popup;
}

PopupConfirm* PopupConfirm::ShowOkConfirm(const std::string& msg, std::function<void()> ok) {
    PopupManager* manager = PopupManager::Instance.Get();
    PopupConfirm* popup = manager ? manager->ShowPopup<PopupConfirm>() : nullptr;
    if (popup) popup->SetData(msg, std::move(ok));
    return popup;
}

void PopupConfirm::ShowButtons(bool yesNo) {
    // Both sets are switched each time, because the same instance may have shown the other set
    // before.
    if (engine::Button* b = btnYes.Get()) b->gameObject().SetActive(yesNo);
    if (engine::Button* b = btnNo.Get()) b->gameObject().SetActive(yesNo);
    if (engine::Button* b = btnOk.Get()) b->gameObject().SetActive(!yesNo);
}

void PopupConfirm::SetData(const std::string& msg, std::function<void()> yes, std::function<void()> no) {
    if (engine::Text* t = txtMsg.Get()) t->text = msg;
    actionYes = std::move(yes);
    actionNo = std::move(no);
    ShowButtons(true);
}

void PopupConfirm::SetData(const std::string& msg, std::function<void()> ok) {
    if (engine::Text* t = txtMsg.Get()) t->text = msg;
    actionOk = std::move(ok);
    ShowButtons(false);
}

void PopupConfirm::Answer(std::function<void()>& action) {
    if (IsClosing()) return;  // answered already: the other buttons are a late second tap
    // Closing comes first: a popup without a content panel leaves the stack right here, so a popup
    // opened by the callback is not the one taken off.
    ClosePopup();
    // Taken out before the call, so a callback that answers again cannot run itself twice.
    std::function<void()> run = std::move(action);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    action = nullptr;
    if (run) run();
}

}  // namespace game
