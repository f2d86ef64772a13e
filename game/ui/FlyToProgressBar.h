#pragma once

#include "game/look/ShakeObjConfig.h"
#include "game/ui/FlyToProgressBarConfig.h"

namespace game {

class ObjectPool;
class ProgressBar;

namespace MyTween {

/// Animates a gain of `dtVal` on a bar showing `oldVal` of `maxVal`: up to
/// flyCfg.maxNParticles particles from `poolParticle` are launched in real time, scatter
/// around the pool's origin, fly to the bar's icon, and each arrival shakes the bar and raises
/// its value one share, the last one to oldVal + dtVal. Nothing flies when dtVal <= 0.
/// Under a canvas the particle template's root should have no RectTransform, so the layout
/// leaves its local position to the flight.
void FlyToProgressBar(ProgressBar& progressBar, int oldVal, int maxVal, int dtVal, const FlyToProgressBarConfig& flyCfg,
                      const ShakeObjConfig& shakeCfg, ObjectPool& poolParticle);

}  // namespace MyTween

}  // namespace game
