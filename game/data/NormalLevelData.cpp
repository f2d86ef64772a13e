/*
 * Looks up, raises and totals the stars of the numbered levels, a level's number minus one being
 * its index. SetLvlStar is the one path here that saves; the getters only read, and ClampStars
 * leaves saving to its caller. The list is extended by one level at a time, at its end.
 */
#include "game/data/NormalLevelData.h"

#include <algorithm>
#include <limits>

#include "game/data/MyStorage.h"

namespace game {

int NormalLevelData::TotalStars() const {
    int64_t total = 0;
    for (const int32_t stars : listLevelStar) total += std::clamp(stars, 0, kMaxStars);
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

bool NormalLevelData::ClampStars() {
    bool changed = false;
    for (int32_t& stars : listLevelStar) {
        const int32_t clamped = std::clamp(stars, 0, kMaxStars);
        changed = changed || clamped != stars;
        stars = clamped;
    }
    return changed;
}

void NormalLevelData::SetLvlStar(int lvlId, int star) {
    // With three entries, level 2 can raise index 1, level 4 is appended, and levels 0 and 5
    // change nothing.
    const auto count = static_cast<int>(listLevelStar.size());
    if (lvlId >= 1 && lvlId <= count) {
        int32_t& entry = listLevelStar[static_cast<size_t>(lvlId - 1)];
        if (star > entry) entry = star;
    } else if (lvlId == count + 1) {
        listLevelStar.push_back(star);
    }
    // Any other level would land in the wrong slot (an entry's place is its level), so it is not stored.
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->SaveNormalLevelData();
}

int NormalLevelData::GetLvlStar(int lvlId) const {
    if (lvlId < 1 || lvlId > static_cast<int>(listLevelStar.size())) return -1;
    return listLevelStar[static_cast<size_t>(lvlId - 1)];
}

}  // namespace game
