#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "game/look/ShakeObjConfig.h"
#include "game/ui/FlyToProgressBarConfig.h"
#include "game/ui/PopupPlayFail.h"

namespace game {

class ObjectPool;
class ProgressBar;

/// The level-pass popup of a custom level: star particles fly into the star bar, which fills to
/// the stars collected of the stars the level holds; then replay or home.
class PopupPlayPassPreviewMode : public PopupPlayFail {
public:
    engine::Ref<ProgressBar> progressStar;  ///< collected of available stars
    engine::Ref<ObjectPool> poolStars;      ///< the flying star particles
    FlyToProgressBarConfig starFlyCfg;      ///< how the particles fly
    ShakeObjConfig shakeProgressCfg;        ///< how the bar shakes on each arrival

    /// Stores the two callbacks and starts the star display (an earlier one is stopped).
    void SetData(int stars, int maxStars, std::function<void()> replay, std::function<void()> home);

private:
    /// Empties the bar, waits out the opening animation and flies the stars in.
    engine::Routine PlayFlyFx(int stars, int maxStars);

    engine::RoutineId flyRoutine = 0;
};

}  // namespace game
