/*
 * Shows the progress and outcome of sharing one level, with at most one panel visible at a time.
 * SetData picks the first panel and starts the upload; the callback it gives UploadLevel switches
 * to success or failure. The upload itself belongs to MyOnlineDb.
 */
#include "game/online/PopupShareLevel.h"

#include "engine/ui/Text.h"
#include "game/online/MyOnlineDb.h"

namespace game {

void PopupShareLevel::OnShowPopup() {
    PopupBase::OnShowPopup();
    closing = false;
}

void PopupShareLevel::SetActivePanel(engine::GameObject* obj) {
    for (const engine::Ref<engine::GameObject>& panel :
         {objSharing, objShareSuccess, objShareFail, objNeedsConnection}) {
        if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    }
    // With null, as for a panel that is not set, all four stay hidden.
    if (obj != nullptr) obj->SetActive(true);
}

void PopupShareLevel::SetData(const std::shared_ptr<CustomLevelDataItem>& levelData) {
    // With no service at all this branch is skipped, and UploadLevel then reports false, which
    // ends on the failure panel.
    if (const MyOnlineDb* service = MyOnlineDb::Instance.Get(); service != nullptr && service->NeedsConnection()) {
        // Nowhere to send it: say so, rather than try and fail.
        SetActivePanel(objNeedsConnection.Get());
        if (engine::Text* mark = txtVerified.Get()) mark->text.clear();
        return;
    }
    // Set before the upload starts, since done may be called at once and this panel would then
    // replace the outcome.
    SetActivePanel(objSharing.Get());
    if (engine::Text* mark = txtVerified.Get())
        mark->text = levelData && levelData->verified ? kVerified : kNotVerified;
    const engine::Ref<PopupShareLevel> self(this);
    UploadLevel(levelData, [self](bool isSuccess) {
        if (PopupShareLevel* popup = self.Get()) {
            popup->SetActivePanel(isSuccess ? popup->objShareSuccess.Get() : popup->objShareFail.Get());
        }
    });
}

void PopupShareLevel::UploadLevel(const std::shared_ptr<CustomLevelDataItem>& levelData,
                                  std::function<void(bool isSuccess)> done) {
    // The upload runs in the service's routine, not the popup's, so its outcome arrives also when
    // the popup was closed meanwhile.
    if (MyOnlineDb* service = MyOnlineDb::Instance.Get()) {
        service->ShareCustomLvl(levelData, std::move(done));
        return;
    }
    if (done) done(false);
}

void PopupShareLevel::OnBtnClicked_ok() {
    if (closing) return;
    closing = true;
    ClosePopup();
}

}  // namespace game
