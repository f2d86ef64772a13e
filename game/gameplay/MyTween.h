#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/SequenceHandle.h"
#include "game/gameplay/ShakeObjConfig.h"
#include "game/ui/FlyToProgressBarConfig.h"

namespace game {

class ObjectPool;
class ProgressBar;

/// Shared tween effects.
class MyTween {
public:
    MyTween() = delete;

    /// Shakes `obj`'s local y around its height at the call and brings it back there, one step
    /// per ease of `cfg`, in game time. With no eases nothing moves.
    static engine::SequenceHandle ShakeObjVertical(engine::GameObject& obj, const ShakeObjConfig& cfg);

    /// Animates a gain of `dtVal` on a bar showing `oldVal` of `maxVal`: up to
    /// flyCfg.maxNParticles particles from `poolParticle` are launched in real time, scatter
    /// around the pool's origin, fly to the bar's icon, and each arrival shakes the bar and raises
    /// its value one share, the last one to oldVal + dtVal. Nothing flies when dtVal <= 0.
    /// Under a canvas the particle template's root should have no RectTransform, so the layout
    /// leaves its local position to the flight.
    static void FlyToProgressBar(ProgressBar& progressBar, int oldVal, int maxVal, int dtVal,
                                 const FlyToProgressBarConfig& flyCfg, const ShakeObjConfig& shakeCfg,
                                 ObjectPool& poolParticle);
};

}  // namespace game
