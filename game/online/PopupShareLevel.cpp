#include "game/online/PopupShareLevel.h"

#include "engine/tween/Tweens.h"

namespace game {

void PopupShareLevel::OnShowPopup() {
    PopupBase::OnShowPopup();
    closing = false;
}

void PopupShareLevel::SetActivePanel(engine::GameObject* obj) {
    for (const engine::Ref<engine::GameObject>& panel : {objSharing, objShareSuccess, objShareFail}) {
        if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    }
    if (obj != nullptr) obj->SetActive(true);
}

void PopupShareLevel::SetData(const std::shared_ptr<CustomLevelDataItem>& levelData) {
    SetActivePanel(objSharing.Get());
    const engine::Ref<PopupShareLevel> self(this);
    UploadLevel(levelData, [self](bool isSuccess) {
        if (PopupShareLevel* popup = self.Get()) {
            popup->SetActivePanel(isSuccess ? popup->objShareSuccess.Get() : popup->objShareFail.Get());
        }
    });
}

void PopupShareLevel::UploadLevel(const std::shared_ptr<CustomLevelDataItem>& /*levelData*/,
                                  std::function<void(bool isSuccess)> done) {
    // No sharing service yet: the upload fails. A delayed call rather than a routine of the popup,
    // so the outcome arrives also when the popup was closed meanwhile, as a real upload's would.
    engine::Tweens::DelayedCall(offlineFailDelay, [done = std::move(done)] {
        if (done) done(false);
    }).SetRealtime(true);
}

void PopupShareLevel::OnBtnClicked_ok() {
    if (closing) return;
    closing = true;
    ClosePopup();
}

}  // namespace game
