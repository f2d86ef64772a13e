#include "game/services/GameServiceIds.h"

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"

namespace game {

std::string GameServiceIds::leaderboard_endless_distance() {
    const engine::Engine* eng = engine::Engine::Current();
    const engine::SettingsStore* settings = eng != nullptr ? eng->Settings() : nullptr;
    if (settings == nullptr) return std::string(DEFAULT_LEADERBOARD_ENDLESS_ID);
    std::string id = settings->GetString(SETTING_LEADERBOARD_ENDLESS_ID, DEFAULT_LEADERBOARD_ENDLESS_ID);
    // An empty identifier names no leaderboard; it is a damaged setting, not a choice.
    return id.empty() ? std::string(DEFAULT_LEADERBOARD_ENDLESS_ID) : id;
}

}  // namespace game
