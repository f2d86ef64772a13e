#include "game/ui/ObjStarFly.h"

#include <string>

#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/services/AudioKey.h"
#include "game/services/MyAudioManager.h"

namespace game {

void ObjStarFly::PlayFx(int starIdx) {
    if (engine::GameObject* fx = objFxExplode.Get()) fx->SetActive(false);
    engine::GameObject* star = objStar.Get();
    if (!star) return;
    // A recycled star may still be in an earlier flight; its landing must not fire later.
    engine::Tweens::KillTweensOf(*star);
    engine::Transform& t = star->transform();
    t.SetLocalPosition({startPosition.x * static_cast<float>(starIdx - 1), -startPosition.y, 0.0f});
    t.SetLocalScale({startScale, startScale, startScale});
    t.SetLocalRotation(startRotation);

    const engine::Ref<engine::GameObject> target(star);
    const engine::Ref<ObjStarFly> self(this);
    engine::Tweens::MoveLocal(target, {0.0f, 0.0f, 0.0f}, fxDuration).SetEase(easeMove).OnComplete([self, starIdx] {
        if (ObjStarFly* fly = self.Get()) fly->Land(starIdx);
    });
    engine::Tweens::ScaleUniform(target, 1.0f, fxDuration).SetEase(easeScale);
    engine::Tweens::Rotate(target, 0.0f, fxDuration).SetEase(easeRotate);
}

void ObjStarFly::Land(int starIdx) {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) {
        audio->PlaySound(static_cast<AudioKey>(static_cast<int>(AudioKey::COLLECT_STAR_1) + starIdx));
    }
    engine::GameObject* fx = objFxExplode.Get();
    if (!fx) return;
    fx->SetActive(true);
    // An animator resumes where it was stopped when switched on again; a recycled star's burst
    // has to start over.
    for (engine::Animator* anim : fx->GetComponentsInChildren<engine::Animator>(false)) {
        const std::string state = anim->CurrentState();
        if (!state.empty()) anim->Play(state);
    }
}

}  // namespace game
