#include "game/look/EffectButtonClick.h"

#include "engine/core/GameObject.h"
#include "game/services/MyAudioManager.h"

namespace game {

void EffectButtonClick::OnPointerDown(const engine::PointerEventData& /*data*/) {
    if (!interactable) return;
    engine::Transform& t = transform();
    cacheScale = t.LocalScale();
    hasCachedScale = true;
    t.SetLocalScale(cacheScale * pressEffectAmount);
}

void EffectButtonClick::OnPointerUp(const engine::PointerEventData& /*data*/) {
    if (!interactable) return;
    // A release whose press was ignored has no scale of its own to go back to.
    if (hasCachedScale) transform().SetLocalScale(cacheScale);
    hasCachedScale = false;
    if (!playClickSound) return;
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlaySound(AudioKey::BTN_CLICK);
}

}  // namespace game
