/*
 * Runs a dialog that takes a name and hands it, trimmed, to the callback given by its caller,
 * either at once or after a rewarded advertisement. SetData fills the texts and picks the button
 * group; typing and the end of the advertisement wait both lead to SetActiveBtnChange, which
 * decides whether the buttons can be pressed. Confirming by either way ends in OnAgreeChangeName.
 * The answered flag, shared with the close button, lets one answer through until the popup is
 * shown or filled again.
 */
#include "game/editor/PopupChangeName.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/services/MyAds.h"
#include "game/ui/TabModeBase.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

bool IsVideoAdsAvailable() {
    const MyAds* ads = MyAds::Instance.Get();
    return ads != nullptr && ads->IsVideoAdsAvailable();
}

void SetLabel(engine::Button* button, const std::string& text) {
    if (button == nullptr) return;
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->text = text;
}

}  // namespace

// Cuts white space at both ends and keeps it inside: for "  Ann Lee \n" first is 2 and last is 8,
// so 7 characters remain, "Ann Lee". Text of nothing but white space gives an empty string, which
// HasName counts as no name.
std::string PopupChangeName::TrimName(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

void PopupChangeName::OnShowPopup() {
    PopupBase::OnShowPopup();
    answered = false;
}

void PopupChangeName::SetData(const std::string& msg, const std::string& positiveBtnText, const std::string& hintText,
                              const std::string& oldName, std::function<void(const std::string&)> action, bool hasAds) {
    actionChange = std::move(action);
    answered = false;
    if (engine::Text* title = txtMsg.Get()) title->text = msg;
    if (engine::InputField* field = inputName.Get()) {
        // The limit has to be in place before the old name is set below, or it would not apply to
        // that text.
        field->characterLimit = MAX_NAME_LENGTH;
        // The dialog names a player or a level: its message says which.
        field->label = msg.ends_with(':') ? msg.substr(0, msg.size() - 1) : msg;
        if (engine::Text* shown = field->hint.Get()) {
            shown->richText = false;
            shown->text = hintText;
        }
        field->SetTextWithoutNotify(oldName);  // an older, longer name is cut to the limit
        field->ActivateInputField();           // the keyboard comes up with the dialog
    }
    if (engine::GameObject* group = objHasAds.Get()) group->SetActive(hasAds);
    if (engine::GameObject* group = objNoAds.Get()) group->SetActive(!hasAds);
    SetLabel(btnChangeNoAds.Get(), positiveBtnText);
    SetLabel(btnChangeHasAds.Get(), TabModeBase::FormatLabel("Watch ads\nto {0}", positiveBtnText));
    // SetData may run again while an earlier wait is pending; stopping it keeps a single wait per
    // dialog. An id of 0 means that none is running.
    if (waitAdsRoutine != 0) StopRoutine(waitAdsRoutine);
    waitAdsRoutine = 0;
    if (hasAds) {
        waitAdsRoutine = StartRoutine(WaitAdsAvailable());
    } else {
        SetActiveBtnChange();
    }
}

bool PopupChangeName::HasName() const {
    const engine::InputField* field = inputName.Get();
    return field != nullptr && !TrimName(field->text).empty();
}

void PopupChangeName::OnChangedName(const std::string& /*val*/) {
    SetActiveBtnChange();
}

void PopupChangeName::SetActiveBtnChange() {
    const bool hasName = HasName();
    if (engine::Button* free = btnChangeNoAds.Get()) MyUtils::SetBtnActive(*free, hasName);
    if (engine::Button* withAds = btnChangeHasAds.Get())
        MyUtils::SetBtnActive(*withAds, hasName && IsVideoAdsAvailable());
}

// Greys the advertisement button until a video is ready, then lets SetActiveBtnChange decide,
// since the name may have been emptied meanwhile.
engine::Routine PopupChangeName::WaitAdsAvailable() {
    if (engine::Button* withAds = btnChangeHasAds.Get()) MyUtils::SetBtnActive(*withAds, false);
    co_await engine::WaitUntil{[] { return IsVideoAdsAvailable(); }};
    waitAdsRoutine = 0;
    SetActiveBtnChange();
}

void PopupChangeName::OnAgreeChangeName() {
    if (answered) return;
    // Set before the callback runs, so a second press or a late reward cannot deliver the name
    // twice.
    answered = true;
    ClosePopup();
    const engine::InputField* field = inputName.Get();
    const std::string name = TrimName(field != nullptr ? std::string_view(field->text) : std::string_view());
    if (actionChange) actionChange(name);
}

void PopupChangeName::OnBtnClicked_changeNoAds() {
    if (!HasName()) return;  // a greyed button never clicks; a direct call must not deliver nothing
    OnAgreeChangeName();
}

void PopupChangeName::OnBtnClicked_changeHasAds() {
    MyAds* ads = MyAds::Instance.Get();
    if (answered || ads == nullptr || !HasName()) return;
    // The advertisement's callbacks can come after the popup is destroyed, so they hold a Ref and
    // test it before use.
    const engine::Ref<PopupChangeName> self(this);
    ads->ShowVideoAds(
        [self] {
            if (self) self->OnAgreeChangeName();
        },
        [self] {
            // Closed before (or after) the reward: the button waits for the next advertisement.
            if (self && !self->answered) self->waitAdsRoutine = self->StartRoutine(self->WaitAdsAvailable());
        });
}

void PopupChangeName::OnBtnClicked_close() {
    if (answered) return;
    answered = true;
    ClosePopup();
}

}  // namespace game
