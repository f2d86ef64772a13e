/*
 * Reads a server's JSON answer into one level's counts and record, and derives the clear rate. A
 * count of the wrong type costs only itself, as CountOf turns it into 0.
 */
#include "game/online/SharedLevelStats.h"

#include <algorithm>

#include "game/online/SharedLevelValidator.h"

namespace game {

namespace {

int64_t CountOf(const nlohmann::ordered_json& node, const char* name) {
    const auto it = node.find(name);
    if (it == node.end() || !it->is_number_integer()) return 0;
    // An unsigned number above INT64_MAX turns negative in get and so also ends as 0.
    return std::max<int64_t>(0, it->get<int64_t>());
}

}  // namespace

int SharedLevelStats::ClearRatePercent() const {
    if (plays <= 0) return 0;
    // 1 clear in 3 plays gives 33; 5 in 4 would give 125 and is held at 100.
    return static_cast<int>(std::clamp<int64_t>(clears * 100 / plays, 0, 100));
}

SharedLevelStats SharedLevelStats::FromJson(const nlohmann::ordered_json& node) {
    SharedLevelStats stats;
    if (!node.is_object()) return stats;
    stats.plays = CountOf(node, "plays");
    stats.clears = CountOf(node, "clears");
    stats.likes = CountOf(node, "likes");
    const auto record = node.find("record");
    if (record != node.end() && record->is_object()) {
        const int64_t ticks = CountOf(*record, "ticks");
        const auto holder = record->find("holder");
        // Ticks and holder are taken together or not at all, and the upper limit keeps the cast to
        // int exact.
        if (ticks > 0 && ticks <= INT32_MAX && holder != record->end() && holder->is_string()) {
            stats.recordTicks = static_cast<int>(ticks);
            stats.recordHolder = SharedLevelValidator::FitUploadText(holder->get<std::string>());
        }
    }
    return stats;
}

}  // namespace game
