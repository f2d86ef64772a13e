#include "game/look/MyTween.h"

#include "engine/tween/Tweens.h"

namespace game {

engine::SequenceHandle MyTween::ShakeObjVertical(engine::GameObject& obj, const ShakeObjConfig& cfg) {
    const engine::Ref<engine::GameObject> target(&obj);
    const engine::SequenceHandle seq = engine::Tweens::CreateSequence().SetLink(target);
    const size_t n = cfg.listEase.size();
    const float y0 = obj.transform().LocalPosition().y;
    for (size_t i = 0; i < n; ++i) {
        const bool isLast = i + 1 == n;
        // The swing alternates below and above the rest height; the last step always returns to it.
        const float y = isLast ? y0 : (i % 2 == 0 ? y0 - cfg.amount : y0 + cfg.amount);
        // The first and last steps cover one swing, the ones between cover two.
        const float duration = (i == 0 || isLast) ? cfg.time : 2.0f * cfg.time;
        seq.Append(engine::Tweens::MoveY(target, y, duration, engine::Space::Self).SetEase(cfg.listEase[i]));
    }
    return seq;
}

}  // namespace game
