/*
 * Trades a rewarded video for a revive. A routine polls the advertisement service and enables the
 * revive button once a video is available; a press then shows it. The reward closes the popup with
 * the revive action, and the other callback starts the polling again.
 */
#include "game/endless/PopupPlayFailEndlessRevive.h"

#include "game/services/MyAds.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

bool IsVideoAdsAvailable() {
    const MyAds* ads = MyAds::Instance.Get();
    return ads != nullptr && ads->IsVideoAdsAvailable();
}

// A missing service counts as failing, so the label reports that no video can be had.
bool IsVideoAdsFailing() {
    const MyAds* ads = MyAds::Instance.Get();
    return ads == nullptr || ads->IsVideoAdsFailing();
}

}  // namespace

void PopupPlayFailEndlessRevive::SetData(std::function<void()> revive, std::function<void()> cancel) {
    actionRevive = std::move(revive);
    actionCancel = std::move(cancel);
    RestartCheckAdsAvailable();
}

void PopupPlayFailEndlessRevive::RestartCheckAdsAvailable() {
    // Zero means no routine was started yet. Stopping the old one keeps two polls from driving the
    // same button.
    if (checkRoutine != 0) StopRoutine(checkRoutine);
    checkRoutine = StartRoutine(CheckAdsAvailable());
}

engine::Routine PopupPlayFailEndlessRevive::CheckAdsAvailable() {
    if (engine::Button* btn = btnRevive.Get()) MyUtils::SetBtnActive(*btn, false);
    // Checked every frame; while none can be had (offline) the greyed button says why.
    const engine::Ref<PopupPlayFailEndlessRevive> self(this);
    co_await engine::WaitUntil{[self] {
        const bool available = IsVideoAdsAvailable();
        if (PopupPlayFailEndlessRevive* popup = self.Get()) {
            if (engine::Text* label = popup->txtRevive.Get()) {
                // A video that is merely still loading keeps the normal label; only a failing
                // service changes it.
                label->text = !available && IsVideoAdsFailing() ? kNoVideoText : kReviveText;
            }
        }
        return available;
    }};
    if (engine::Button* btn = btnRevive.Get()) MyUtils::SetBtnActive(*btn, true);
}

void PopupPlayFailEndlessRevive::OnBtnClick_revive() {
    MyAds* ads = MyAds::Instance.Get();
    // Declined already: the run is ending, and a revive now would bring it back as well.
    if (ads == nullptr || IsClosing()) return;
    // The callbacks run later, when the popup may be gone, so they hold a checked reference
    // instead of `this`.
    const engine::Ref<PopupPlayFailEndlessRevive> self(this);
    ads->ShowVideoAds(
        [self] {
            if (self) self->ClosePopup(self->actionRevive);
        },
        [self] {
            if (self) self->RestartCheckAdsAvailable();
        });
}

void PopupPlayFailEndlessRevive::OnBtnClick_cancel() {
    ClosePopup(actionCancel);
}

}  // namespace game
