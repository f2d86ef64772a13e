/*
 * Shows a gain on a progress bar as a stream of particles. FlyToProgressBar fills one shared state
 * and schedules the launches; LaunchParticle spawns a particle and chains its scatter and its
 * flight; ArriveAtBar gives it back to the pool and raises the bar. The callbacks hold the state
 * by shared_ptr, so it lives as long as a launch or flight still needs it, while the bar and the
 * pool can go away in between and are tested at each step.
 */
#include "game/ui/FlyToProgressBar.h"

#include <algorithm>
#include <memory>

#include "engine/data/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/look/MyTween.h"
#include "game/services/AudioKey.h"
#include "game/services/MyAudioManager.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"

namespace game {

namespace {

/// What one FlyToProgressBar call keeps while its particles fly.
struct FlyToBarState {
    engine::Ref<ProgressBar> bar;
    FlyToProgressBarConfig flyCfg;
    ShakeObjConfig shakeCfg;
    engine::Ref<ObjectPool> pool;
    int oldVal = 0;
    int dtVal = 0;
    int maxVal = 0;
    int n = 0;
    // Counts finished flights, so the bar's value depends on how many have landed and not on which
    // ones.
    int arrivals = 0;
    // Arrivals can come faster than a shake lasts; each shake starts from the bar's rest height so
    // overlapping shakes do not walk the bar away from it.
    float barRestY = 0.0f;
    engine::SequenceHandle lastShake;
};

void PlayStarSound(AudioKey key) {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlaySound(key);
}

void ArriveAtBar(FlyToBarState& st, const engine::Ref<engine::GameObject>& particle) {
    const int firstStar = static_cast<int>(AudioKey::COLLECT_STAR_1);
    // The sound is picked by number from COLLECT_STAR_1 on, so the collect keys must stay next to
    // each other in AudioKey.
    PlayStarSound(static_cast<AudioKey>(engine::Random::Global().Range(firstStar, firstStar + 3)));
    if (ObjectPool* pool = st.pool.Get(); pool && particle) pool->Despawn(*particle);
    const int c = st.arrivals;
    if (ProgressBar* bar = st.bar.Get()) {
        engine::GameObject& barObj = bar->gameObject();
        // The old shake has to stop before the height is put back, or it could go on moving the
        // bar.
        st.lastShake.Kill();
        const engine::Vector3 p = barObj.transform().LocalPosition();
        barObj.transform().SetLocalPosition({p.x, st.barRestY, p.z});
        st.lastShake = MyTween::ShakeObjVertical(barObj, st.shakeCfg);
        // Multiplying before dividing spreads the remainder: from 10, a gain of 7 over 3 particles
        // shows 12, 14 and then 17.
        const int shown = c + 1 == st.n ? st.oldVal + st.dtVal : st.oldVal + ((c + 1) * st.dtVal) / st.n;
        bar->SetValue(shown, st.maxVal);
    }
    st.arrivals = c + 1;
}

void LaunchParticle(const std::shared_ptr<FlyToBarState>& st) {
    ObjectPool* pool = st->pool.Get();
    ProgressBar* bar = st->bar.Get();
    if (!pool || !pool->prefab || !bar) return;
    PlayStarSound(AudioKey::STAR_FLY);
    engine::GameObject& obj = pool->Spawn();
    const FlyToProgressBarConfig& cfg = st->flyCfg;
    engine::Transform& t = obj.transform();
    // A pooled particle can still have the place, scale and turn of its last flight, so all three
    // are set anew.
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalScale({cfg.scale1Begin, cfg.scale1Begin, cfg.scale1Begin});
    t.SetLocalRotation(cfg.rotation1Begin);

    // The icon is aimed at where it is now; a UI icon is laid out only when drawn.
    engine::Vector3 iconPos = bar->transform().Position();
    if (engine::GameObject* ico = bar->objIco.Get()) {
        if (const auto* rt = ico->GetComponent<engine::RectTransform>()) rt->EnsureLayout();
        iconPos = ico->transform().Position();
    }
    const engine::Vector2 scatter = engine::Random::Global().InsideUnitCircle() * cfg.move1Distance;

    const engine::Ref<engine::GameObject> particle(&obj);
    const engine::SequenceHandle seq = engine::Tweens::CreateSequence().SetLink(particle);
    seq.Append(engine::Tweens::MoveLocal(particle, {scatter.x, scatter.y, 0.0f}, cfg.move1Time).SetEase(cfg.move1Ease))
        .Join(engine::Tweens::ScaleUniform(particle, 1.0f, cfg.move1Time).SetEase(cfg.scale1Ease))
        .Join(engine::Tweens::Rotate(particle, 0.0f, cfg.move1Time).SetEase(cfg.rotation1Ease));
    // Unlike the scatter, this move is in world space, as its target is the icon's world position.
    // The arrival hangs on the move alone; the scale and turn joined to it have the same duration.
    const engine::TweenHandle arrival =
        engine::Tweens::Move(particle, iconPos, cfg.move2Time).SetEase(cfg.move2Ease).OnComplete([st, particle] {
            ArriveAtBar(*st, particle);
        });
    seq.Append(arrival)
        .Join(engine::Tweens::ScaleUniform(particle, cfg.scale2End, cfg.move2Time).SetEase(cfg.scale2Ease))
        .Join(engine::Tweens::Rotate(particle, cfg.rotation2End, cfg.move2Time).SetEase(cfg.rotation2Ease));
}

}  // namespace

void MyTween::FlyToProgressBar(ProgressBar& progressBar, int oldVal, int maxVal, int dtVal,
                               const FlyToProgressBarConfig& flyCfg, const ShakeObjConfig& shakeCfg,
                               ObjectPool& poolParticle) {
    progressBar.SetValue(oldVal, maxVal);
    // One particle per unit of gain up to the limit: with a limit of 10, a gain of 3 flies 3, and
    // a gain of 25 flies 10, each worth 2 or 3.
    const int n = std::min(dtVal, flyCfg.maxNParticles);
    if (n <= 0) return;
    auto st = std::make_shared<FlyToBarState>();
    st->bar = &progressBar;
    st->flyCfg = flyCfg;
    st->shakeCfg = shakeCfg;
    st->pool = &poolParticle;
    st->oldVal = oldVal;
    st->dtVal = dtVal;
    st->maxVal = maxVal;
    st->n = n;
    st->barRestY = progressBar.transform().LocalPosition().y;
    const engine::Ref<engine::GameObject> poolObj(&poolParticle.gameObject());
    LaunchParticle(st);
    // The first particle has been launched already; with a rate of 0.1 the others follow after 0.1
    // seconds, 0.2 seconds and so on.
    for (int k = 1; k < n; ++k) {
        // Real time: the launches go on while the game is paused.
        engine::Tweens::DelayedCall(static_cast<float>(k) * flyCfg.spawnParticlesRate, [st] { LaunchParticle(st); })
            .SetRealtime(true)
            .SetLink(poolObj);
    }
}

}  // namespace game
