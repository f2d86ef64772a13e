/*
 * Opens and closes a popup by scaling its content panel between its rest scale and a fraction of
 * it. When the closing tween ends, the manager closes the top popup first and the done-callback
 * runs after that. Until then isClosing turns further closes away.
 */
#include "game/ui/PopupBase.h"

#include "engine/tween/Tweens.h"
#include "game/ui/PopupManager.h"

namespace game {

engine::Vector3 PopupBase::OriContentScale() {
    // Read once, before the first animation changes it. Read again after a close, a rest scale of
    // 1 would be taken as 0.2, and the next opening would start at 0.04 and end at 0.2.
    if (!oriContentScale) {
        engine::GameObject* c = content.Get();
        oriContentScale = c ? c->transform().LocalScale() : engine::Vector3::One();
    }
    return *oriContentScale;
}

void PopupBase::OnShowPopup() {
    // Shown again before an earlier close finished: that close must not take this showing away.
    closeTween.Kill();
    isClosing = false;
    engine::GameObject* c = content.Get();
    if (!c) return;
    const engine::Vector3 rest = OriContentScale();
    c->transform().SetLocalScale(rest * scaleAnimCfg.startScale);
    engine::Tweens::Scale(c, rest, scaleAnimCfg.timeScale).SetEase(scaleAnimCfg.scaleUpEase).SetRealtime(true);
}

void PopupBase::ClosePopup(std::function<void()> actionDoneAnim) {
    // A second tap while the popup closes would run its action again and close the popup beneath.
    if (isClosing) return;
    engine::GameObject* c = content.Get();
    if (!c) {
        ClosePopupImmediate();
        if (actionDoneAnim) actionDoneAnim();
        return;
    }
    isClosing = true;
    const engine::Vector3 rest = OriContentScale();
    c->transform().SetLocalScale(rest);
    engine::Ref<PopupBase> self(this);
    closeTween = engine::Tweens::Scale(c, rest * scaleAnimCfg.startScale, scaleAnimCfg.timeScale)
                     .SetEase(scaleAnimCfg.scaleDownEase)
                     .SetRealtime(true)
                     .OnComplete([self, done = std::move(actionDoneAnim)] {
                         // The callback holds a Ref, since the popup may be destroyed while the
                         // tween runs; the done action is run even then.
                         if (PopupBase* popup = self.Get()) {
                             popup->isClosing = false;
                             popup->ClosePopupImmediate();
                         }
                         if (done) done();
                     });
}

void PopupBase::ClosePopupImmediate() {
    if (PopupManager* manager = PopupManager::Instance.Get()) manager->ClosePopup();
}

}  // namespace game
