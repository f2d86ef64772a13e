#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace game {

/// Stars of the numbered levels. Entry i is the best star count (0 to 3) of level i + 1; a level is unlocked
/// exactly when it has an entry. Changes are saved through the store (MyStorage::Instance) when there is one.
struct NormalLevelData {
    std::vector<int32_t> listLevelStar;

    /// The most stars a level gives.
    static constexpr int32_t kMaxStars = 3;

    /// Sum of all entries, each counted as 0 to kMaxStars, so no record can make it overflow.
    [[nodiscard]] int TotalStars() const;
    /// Brings every entry into 0 to kMaxStars (a stored text is outside input); true when one was changed.
    bool ClampStars();
    /// Raises the entry of level lvlId (from 1) to star, or appends star when lvlId is the level after the last
    /// one (this unlocks it); saves in every case. A level further on is not added, so the list keeps no gaps.
    void SetLvlStar(int lvlId, int star);
    /// The entry of level lvlId (from 1), or -1 when the level is locked.
    [[nodiscard]] int GetLvlStar(int lvlId) const;

    bool operator==(const NormalLevelData&) const = default;
};

UPB_JSON_RECORD(NormalLevelData, listLevelStar)

}  // namespace game
