#pragma once

#include "engine/tween/Ease.h"

namespace game {

/// Settings of the reward particles that fly into a progress bar's icon (MyTween::FlyToProgressBar).
/// The values are authored with the effect that uses them; until then they are zero, so an
/// unauthored configuration flies nothing (maxNParticles 0).
struct FlyToProgressBarConfig {
    int maxNParticles = 0;            ///< most particles flown by one call
    float spawnParticlesRate = 0.0f;  ///< real seconds between two launches

    // phase 1: the particle scatters from the pool's origin
    float move1Distance = 0.0f;                     ///< radius of the disc the scatter point is drawn from, local units
    float move1Time = 0.0f;                         ///< duration, seconds
    engine::Ease move1Ease = engine::Ease::Linear;  ///< ease of the scatter move
    float scale1Begin = 0.0f;                       ///< uniform scale at launch (grows to 1)
    engine::Ease scale1Ease = engine::Ease::Linear;     ///< ease of the growth
    float rotation1Begin = 0.0f;                        ///< rotation at launch, degrees (turns to 0)
    engine::Ease rotation1Ease = engine::Ease::Linear;  ///< ease of the turn

    // phase 2: the particle flies to the bar's icon
    float move2Time = 0.0f;                             ///< duration, seconds
    engine::Ease move2Ease = engine::Ease::Linear;      ///< ease of the flight
    float scale2End = 0.0f;                             ///< uniform scale at arrival
    engine::Ease scale2Ease = engine::Ease::Linear;     ///< ease of the scaling
    float rotation2End = 0.0f;                          ///< rotation at arrival, degrees
    engine::Ease rotation2Ease = engine::Ease::Linear;  ///< ease of the turn
};

}  // namespace game
