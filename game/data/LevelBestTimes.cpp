/*
 * Keeps the fewest winning ticks per level in a list indexed by level number minus one, and writes
 * tick counts as readable times. Load and Save pass the whole record as JSON through the current
 * MyStorage, while Offer changes only the copy in memory, so a kept time lasts only once Save has
 * run.
 */
#include "game/data/LevelBestTimes.h"

#include <array>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

constexpr int kTicksPerSecond = 60;
constexpr int kMaxLevel = 100000;  // no catalogue is that long: a larger number is nobody's level

}  // namespace

int LevelBestTimes::Get(int lvlId) const {
    if (lvlId < 1 || lvlId > static_cast<int>(listBestTicks.size())) return 0;
    // A negative stored entry reads as 0, so Offer takes it for a level not yet won.
    return std::max(0, listBestTicks[static_cast<size_t>(lvlId - 1)]);
}

bool LevelBestTimes::Offer(int lvlId, int ticks) {
    if (lvlId < 1 || lvlId > kMaxLevel || ticks <= 0) return false;
    const int kept = Get(lvlId);
    if (kept > 0 && kept <= ticks) return false;
    // Skipped levels get 0, not won: offering level 5 to a list of two adds zeros for 3 and 4.
    if (static_cast<int>(listBestTicks.size()) < lvlId) listBestTicks.resize(static_cast<size_t>(lvlId), 0);
    listBestTicks[static_cast<size_t>(lvlId - 1)] = ticks;
    return true;
}

LevelBestTimes LevelBestTimes::Load() {
    LevelBestTimes times;
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!storage) return times;
    const std::string text = storage->GetText(kKey);
    if (text.empty()) return times;
    if (!engine::TryFromJsonText(text, times)) {
        engine::log::Warn("replay", "the best times cannot be read and are ignored");
        return {};
    }
    return times;
}

bool LevelBestTimes::Save() const {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage && storage->SetText(kKey, engine::ToJsonText(*this));
}

std::string FormatTicks(int ticks) {
    // Rounds to the nearest hundredth, in 64 bits so the product cannot overflow: 398 ticks give
    // 39830 / 60 = 663, shown as "6.63s".
    const int hundredths =
        static_cast<int>((static_cast<int64_t>(std::max(ticks, 0)) * 100 + kTicksPerSecond / 2) / kTicksPerSecond);
    std::array<char, 32> text{};
    if (hundredths < 6000) {
        std::snprintf(text.data(), text.size(), "%d.%02ds", hundredths / 100, hundredths % 100);
    } else {
        std::snprintf(text.data(), text.size(), "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60,
                      hundredths % 100);
    }
    return text.data();
}

}  // namespace game
