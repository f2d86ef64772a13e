#include "game/flow/UILocker.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace game {

void UILocker::Lock() {
    // A fade still running from an earlier unlock would hide the cover we want shown now.
    fade.Kill();
    engine::Image* img = imgLock.Get();
    if (!img) return;
    img->gameObject().SetActive(true);
    // An earlier fade leaves the alpha at 0, so activating the object alone would show nothing.
    img->SetColor(img->GetColor().WithAlpha(1.0f));
}

void UILocker::Unlock() {
    engine::Image* img = imgLock.Get();
    if (!img) return;
    engine::Ref<engine::GameObject> cover(&img->gameObject());
    fade = engine::Tweens::Fade(*img, 0.0f, fadeTime).SetEase(engine::Ease::Linear).OnComplete([cover] {
        engine::GameObject* obj = cover.Get();
        if (obj == nullptr) return;
        obj->SetActive(false);
        // A thumb that rested on the cover now holds what lies under it: a steering button steers.
        obj->engine().ui().HandOverPresses(*obj);
    });
}

void UILocker::LoadScene(SceneIdEnum sceneId) {
    Lock();
    engine().LoadScene(static_cast<int>(sceneId));
    Unlock();
}

bool UILocker::IsLocked() const {
    const engine::Image* img = imgLock.Get();
    return img && img->gameObject().ActiveInHierarchy();
}

}  // namespace game
