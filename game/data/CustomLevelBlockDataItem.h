#pragma once

#include "engine/core/Math.h"
#include "engine/data/JsonRecord.h"
#include "game/data/BuildingBlockId.h"

namespace game {

/// One placed block of a custom level: its kind and its world position (x, y; the depth is not stored).
/// Copying a block record copies both members.
struct CustomLevelBlockDataItem {
    BuildingBlockId id = BuildingBlockId::BounceBlockAzure;
    engine::Vector2 pos{};

    bool operator==(const CustomLevelBlockDataItem&) const = default;
};

UPB_JSON_RECORD(CustomLevelBlockDataItem, id, pos)

}  // namespace game
