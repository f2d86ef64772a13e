#pragma once

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/endless/ListEndlessBlockConfig.h"

namespace engine {
class GameObject;
}

namespace game {

/// The tuning of the endless course (world units; the chance in percent on the 99.9 scale).
struct EndlessSettings {
    engine::Vector2 blocksDistance;  ///< x: largest step between base centres; y: layer height
    float obstacleRateMaxPercent;    ///< obstacle chance reached at obstacleRateMaxLayers
    float obstacleRateMaxLayers;     ///< layers over which the chance rises from 0
};

/// The endless catalogue: which playable kinds take part in the course and in which roles.
[[nodiscard]] ListEndlessBlockConfig& EndlessCatalogue();

/// The endless mode's controller object: the controller, its block pool and the distance label
/// on a small canvas of its own.
[[nodiscard]] const engine::Template& EndlessModeTemplate();

/// The popup offering the run's one revive for a rewarded advertisement.
[[nodiscard]] const engine::Template& PopupPlayFailEndlessReviveTemplate();

/// The popup ending an endless run with its distance and the record.
[[nodiscard]] const engine::Template& PopupPlayFailEndlessResultTemplate();

/// The popup ending a run of the daily climb with its distance, the day's best and yesterday's.
[[nodiscard]] const engine::Template& PopupDailyClimbResultTemplate();

/// Fills the endless tab of the game-modes popup: the TabEndlessMode on `tabRoot` with its lock
/// panel, the record and the play button.
void BuildEndlessTabContent(engine::GameObject& tabRoot);

}  // namespace game
