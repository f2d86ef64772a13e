#pragma once

#include <string>
#include <string_view>

namespace game {

/// The game-services identifiers the game uses. Each is a setting read from the settings store
/// (a deployment changes it without a rebuild), with the default below when it is not set.
struct GameServiceIds {
    /// Settings key of the endless-distance leaderboard identifier.
    static constexpr std::string_view SETTING_LEADERBOARD_ENDLESS_ID = "SETTING_LEADERBOARD_ENDLESS_ID";
    /// The identifier used when none is configured.
    static constexpr std::string_view DEFAULT_LEADERBOARD_ENDLESS_ID = "CgkI0000000000EAIQAQ";

    /// The configured identifier of the leaderboard of endless distances.
    [[nodiscard]] static std::string leaderboard_endless_distance();
};

}  // namespace game
