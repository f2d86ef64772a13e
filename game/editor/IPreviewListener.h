#pragma once

#include "game/data/CustomLevelDataItem.h"
#include "game/gameplay/GhostTrack.h"
#include "game/gameplay/Replay.h"

namespace game {

/// What the preview tells a service above it of the plays of shared levels (those started from the online list):
/// the sharing service counts their plays and clears, offers their records and hands back the ghost to race. Found
/// in the scene, so the preview works as before where there is none.
class IPreviewListener {
public:
    virtual ~IPreviewListener() = default;
    /// A shared level's play began: once per play started from its card (not on a retry, nor on a watch).
    virtual void OnSharedPlayStarted(const CustomLevelDataItem& level) = 0;
    /// An attempt of a shared level reached the rope; run is its replay, made as a level-share server plays it.
    virtual void OnSharedLevelCleared(const CustomLevelDataItem& level, const Replay& run) = 0;
    /// The track of the level's record to race, once it is ready (null until then, and where there is none); valid
    /// until the next call.
    [[nodiscard]] virtual const GhostTrack* RaceTrack(const CustomLevelDataItem& level) = 0;
};

}  // namespace game
