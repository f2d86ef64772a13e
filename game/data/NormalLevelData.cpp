#include "game/data/NormalLevelData.h"

#include <numeric>

#include "game/data/MyStorage.h"

namespace game {

int NormalLevelData::TotalStars() const {
    return std::accumulate(listLevelStar.begin(), listLevelStar.end(), 0);
}

void NormalLevelData::SetLvlStar(int lvlId, int star) {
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
